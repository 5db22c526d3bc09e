#include "qrngis/workspace/yes_no_dialog.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"

namespace qrngis {

TfrmYesNo::TfrmYesNo(QWidget* owner)
    : Form("TfrmYesNo", "Confirm", owner),
      lblMessage1(ui::named<QLabel>("lblMessage1")),
      lblMessage2(ui::named<QLabel>("lblMessage2")) {
    const auto answerButton = [this](const char* name, const QString& caption, const QString& answer) {
        return ui::button(name, caption, this, [this, answer] {
            msgres = answer;
            close();
        });
    };
    QPushButton* bbtnYes = answerButton("bbtnYes", "Yes", "yes");
    for (QLabel* label : {lblMessage1, lblMessage2}) label->setAlignment(Qt::AlignCenter);
    setLayout(ui::column(
        {lblMessage1, lblMessage2, ui::row({ui::stretch, bbtnYes, answerButton("bbtnNo", "No", "no"), ui::stretch})}));
    bbtnYes->setDefault(true);
}

void TfrmYesNo::ShowDialog(const QString& firstLine, const QString& secondLine) {
    msgres.clear();
    lblMessage1->setText(firstLine);
    lblMessage2->setText(secondLine);
    ui::showModal(*this);
}

}  // namespace qrngis
