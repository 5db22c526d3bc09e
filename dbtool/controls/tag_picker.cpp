#include "dbtool/controls/tag_picker.h"

#include <QListWidget>

#include "dbtool/controls/ansi_text.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"

namespace dbtool {

TSelectTagDlg::TSelectTagDlg(QWidget* owner)
    : Form("TSelectTagDlg", "Select an active TAG", owner), ListBox1(ui::named<QListWidget>("ListBox1")) {
    QPushButton* SelectBtn = ui::button("SelectBtn", "&Select", this, &TSelectTagDlg::SelectBtnClick);
    SelectBtn->setDefault(true);
    setLayout(
        ui::column({{ListBox1, 1},
                    ui::row({SelectBtn, ui::button("CancelBtn", "&Cancel", this, &QDialog::reject), ui::stretch,
                             ui::button("DiscardMdxBtn", "&Discard Mdx", this, &TSelectTagDlg::DiscardMdxBtnClick)})}));
    resize(380, 220);
    ListBox1->setFocus();
}

void TSelectTagDlg::setTags(const std::vector<std::string>& indexInfo) {
    ListBox1->clear();
    for (std::size_t line = 0; line < indexInfo.size(); line += 2) ListBox1->addItem(fromAnsi(indexInfo[line]));
}

std::string TSelectTagDlg::selectedTag() const {
    return ListBox1->currentItem() ? toAnsi(ListBox1->currentItem()->text().section(',', 0, 0)) : "";
}

void TSelectTagDlg::SelectBtnClick() {
    if (!ListBox1->currentItem()) ListBox1->setCurrentRow(0);
    accept();
}

void TSelectTagDlg::DiscardMdxBtnClick() {
    const ui::Message question{"This will close and erase your current MDX file. Continue?", QMessageBox::Information,
                               QMessageBox::Yes | QMessageBox::No};
    if (ui::MessageDlg(question) == QMessageBox::Yes) done(DiscardMdx);
}

}  // namespace dbtool
