#include "platform/ui/form.h"

#include "platform/ui/application.h"

namespace ui {

Form::Form(const QString& className, const QString& caption, QWidget* owner) : QDialog(owner) {
    setObjectName(className);
    setWindowTitle(caption);
}

void Form::present() {
    show();
    raise();
    activateWindow();
}

void Form::setVisible(bool visible) {
    if (visible && isHidden()) guarded([this] { FormShow(); });
    QDialog::setVisible(visible);
}

void Form::done(int result) {
    if (isVisible()) {
        bool mayClose = false;
        guarded([&] { mayClose = FormCloseQuery(); });
        if (!mayClose) return;
        guarded([this] { FormClose(); });
    }
    QDialog::done(result);
}

}  // namespace ui
