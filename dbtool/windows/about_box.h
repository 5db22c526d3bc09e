#pragma once

#include "platform/os/path.h"
#include "platform/ui/form.h"

class QPlainTextEdit;

namespace dbtool {

class TAboutgisf : public ui::Form {
    Q_OBJECT

public:
    /// Shows the version and the date of `program`.
    TAboutgisf(const os::Path& program, QWidget* owner);

private:
    void Button2Click();

    QPlainTextEdit* Memo1;
};

}  // namespace dbtool
