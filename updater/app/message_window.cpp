#include "updater/app/message_window.h"

#include "platform/ui/controls.h"

namespace updater {

TfrmMessage::TfrmMessage(QWidget* owner)
    : Form("TfrmMessage", "Update message", owner), lblMessage2(ui::named<QLabel>("lblMessage2")) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    lblMessage2->setAlignment(Qt::AlignCenter);
    lblMessage2->setTextFormat(Qt::PlainText);
    setLayout(ui::column({ui::named<QLabel>("lblMessage1", "Close the application"), lblMessage2,
                          ui::named<QLabel>("lblMessage3", "Updater will restarts after it.")}));
    setMinimumSize(303, 106);
}

}  // namespace updater
