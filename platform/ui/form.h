#pragma once

#include <QDialog>

namespace ui {

/// A window other than a program's main one. Its object name is its class name, so it needs Q_OBJECT. Show it with
/// `present`, or modally with ui::showModal.
class Form : public QDialog {
    Q_OBJECT

public:
    Form(const QString& className, const QString& caption, QWidget* owner);

    /// Shows it, in front and with the focus.
    void present();

    void setVisible(bool visible) override;
    void done(int result) override;

protected:
    // An exception from these three is shown in the error box.

    /// Before the hidden window appears.
    virtual void FormShow() {}
    /// False keeps the window open.
    virtual bool FormCloseQuery() { return true; }
    /// On every closing: by `close`, `accept`, `reject`, Escape or the close box. Not on `hide`.
    virtual void FormClose() {}
};

}  // namespace ui
