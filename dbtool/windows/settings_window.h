#pragma once

#include "dbtool/windows/tool_state.h"
#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;

namespace ui {
class StatusBar;
}

namespace dbtool {

/// Edits the start-up settings and writes them to "yonk.ini" in the program folder.
class Toptionsgisf : public ui::Form {
    Q_OBJECT

public:
    Toptionsgisf(ToolState& state, QWidget* owner);

private:
    void buildEdits();
    QLayout* buildPages();
    QLayout* buildButtons();
    /// The labelled edits of those settings.
    QLayout* rowsOf(std::initializer_list<const char*> ids);
    QLayout* switchRow(QCheckBox* box, const char* id, void (Toptionsgisf::*handler)());
    void FormShow() override { saved_ = false; }

    void CheckBox1Click();
    void CheckBox2Click();
    void Save1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void takeAllValues();

    ToolState& state_;
    bool saved_ = false;
    /// By what follows "optgis" in the setting's key.
    std::map<QString, QLineEdit*> edits_;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QPushButton* Button4;
    ui::StatusBar* StatusBar1;
};

}  // namespace dbtool
