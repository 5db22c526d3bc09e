#include "qrngis/workspace/progress_window.h"

#include <QProgressBar>

#include "platform/ui/controls.h"
#include "platform/ui/show_at_once.h"

namespace qrngis {

TfrmProgress::TfrmProgress(QWidget* owner)
    : Form("TfrmProgress", "progress", owner),
      labelTitle(ui::named<QLabel>("labelTitle", "wait a moment")),
      labelMessage(ui::named<QLabel>("labelMessage", "initializing data.")),
      ProgressBar1(ui::named<QProgressBar>("ProgressBar1")) {
    for (QLabel* label : {labelTitle, labelMessage}) {
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
    }
    setLayout(ui::column({labelTitle, labelMessage, ProgressBar1}));
    setMinimumWidth(360);
}

void ProgressWindow::OpenProgressWindow(const QString& title, const QString& message) {
    window_ = std::make_unique<TfrmProgress>(&workspace_.mainWindow());
    window_->labelTitle->setText(title);
    window_->labelMessage->setText(message);
    window_->ProgressBar1->setValue(0);
    ui::showAtOnce(*window_);
    sincePaint_.invalidate();
}

void ProgressWindow::UpdateProgressWindow(const QString& title, const QString& message, int position, int maximum) {
    if (!title.isEmpty()) window_->labelTitle->setText(title);
    if (!message.isEmpty()) window_->labelMessage->setText(message);
    if (sincePaint_.isValid() && sincePaint_.elapsed() < 50) return;
    window_->ProgressBar1->setMaximum(maximum);
    window_->ProgressBar1->setValue(position);
    workspace_.keepAlive();
    sincePaint_.start();
}

}  // namespace qrngis
