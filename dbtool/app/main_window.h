#pragma once

#include <QMainWindow>

#include "dbtool/windows/tool_state.h"

namespace dbtool {

/// Opens the working windows, one at a time, and does no database work itself.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    /// The settings files lie beside `program`.
    explicit TForm1(os::Path program);

private:
    void buildMenu();

    void Exit1Click() { close(); }
    void dBCreate1Click();
    void dBrowse1Click();
    void dBMerge1Click();
    void StartupINI1Click();
    void Guide1Click();
    void About1Click();

    os::Path program_;
    ToolState state_;
};

}  // namespace dbtool
