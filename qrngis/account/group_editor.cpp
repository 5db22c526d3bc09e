#include "qrngis/account/group_editor.h"

#include <QPlainTextEdit>

#include "platform/ui/controls.h"

namespace qrngis {

TfrmCreateGroup::TfrmCreateGroup(Workspace& workspace)
    : Form("TfrmCreateGroup", "Group Editor", &workspace.mainWindow()),
      map_(workspace.map()),
      Memo1(ui::named<QPlainTextEdit>("Memo1")) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Memo1->setPlaceholderText("Group=layer;layer\nGroup\\Subgroup=layer");
    Memo1->setTabChangesFocus(true);
    QPushButton* bbtnStart = ui::button("bbtnStart", "OK", this, &TfrmCreateGroup::bbtnStartClick);
    setLayout(ui::column({Memo1, ui::row({ui::stretch, bbtnStart})}));
    bbtnStart->setDefault(true);
    resize(420, 300);
}

void TfrmCreateGroup::FormShow() { Memo1->setPlainText(map_.hierarchy().toLines().join('\n')); }

void TfrmCreateGroup::bbtnStartClick() {
    map_.ParseHierarchy(Memo1->toPlainText().split('\n'), true);
    close();
}

}  // namespace qrngis
