#include "dbtool/controls/field_list_manager.h"

#include "dbtool/controls/reorder_list.h"
#include "platform/ui/controls.h"

namespace dbtool {
namespace {

int GetFirstSelection(const QListWidget& list) {
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected()) return row;
    }
    return -1;
}

}  // namespace

TDualListDlg::TDualListDlg(QWidget* owner)
    : Form("TDualListDlg", "Field List Manager", owner),
      SrcList(ui::named<ReorderList>("SrcList")),
      DstList(ui::named<QListWidget>("DstList")),
      IncludeBtn(ui::button("IncludeBtn", ">", this, &TDualListDlg::IncludeBtnClick)),
      IncAllBtn(ui::button("IncAllBtn", ">>", this, &TDualListDlg::IncAllBtnClick)),
      ExcludeBtn(ui::button("ExcludeBtn", "<", this, &TDualListDlg::ExcludeBtnClick)),
      ExAllBtn(ui::button("ExAllBtn", "<<", this, &TDualListDlg::ExcAllBtnClick)) {
    SrcList->setSelectionMode(QListWidget::ExtendedSelection);
    DstList->setSelectionMode(QListWidget::ExtendedSelection);
    DstList->setStyleSheet("QListWidget { color: silver; background: black }");
    ui::on(SrcList, &ReorderList::dropped, this, &TDualListDlg::SrcListDragDrop);
    for (QPushButton* button : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) {
        button->setFixedWidth(fontMetrics().horizontalAdvance("WWW"));
    }
    QPushButton* OKBtn = ui::button("OKBtn", "OK", this, &QDialog::accept);
    OKBtn->setDefault(true);
    setLayout(ui::column({{ui::row({ui::column({"Displayed Fields", SrcList}),
                                    ui::column({ui::stretch, IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn, ui::stretch}),
                                    ui::column({"Hidden Fields", DstList})}),
                           1},
                          ui::row({ui::stretch, OKBtn, ui::stretch})}));
    resize(380, 320);
    OKBtn->setFocus();
}

void TDualListDlg::setFields(const QStringList& displayed, const QStringList& hidden) {
    SrcList->clear();
    SrcList->addItems(displayed);
    DstList->clear();
    DstList->addItems(hidden);
}

QStringList TDualListDlg::displayedFields() const {
    QStringList names;
    for (int row = 0; row < SrcList->count(); ++row) names << SrcList->item(row)->text();
    return names;
}

void TDualListDlg::moveDisplayedField(int from, int to) {
    if (QListWidgetItem* item = SrcList->takeItem(from)) SrcList->insertItem(to, item);
}

void TDualListDlg::IncludeBtnClick() { MoveSelected(*SrcList, *DstList); }
void TDualListDlg::ExcludeBtnClick() { MoveSelected(*DstList, *SrcList); }
void TDualListDlg::IncAllBtnClick() { moveAll(*SrcList, *DstList); }
void TDualListDlg::ExcAllBtnClick() { moveAll(*DstList, *SrcList); }

void TDualListDlg::SrcListDragDrop(int from, int to) {
    moveDisplayedField(from, to);
    SetItem(*SrcList, to);
}

void TDualListDlg::MoveSelected(QListWidget& list, QListWidget& target) {
    const int first = GetFirstSelection(list);
    const QList<QListWidgetItem*> selected = list.selectedItems();
    for (int row = list.count() - 1; row >= 0; --row) {
        if (selected.contains(list.item(row))) target.addItem(list.takeItem(row));
    }
    SetItem(list, first);
}

void TDualListDlg::moveAll(QListWidget& list, QListWidget& target) {
    while (list.count() > 0) target.addItem(list.takeItem(0));
    SetItem(list, 0);
}

void TDualListDlg::SetItem(QListWidget& list, int index) {
    list.setFocus();
    list.setCurrentRow(std::min(std::max(index, 0), list.count() - 1), QItemSelectionModel::ClearAndSelect);
    SetButtons();
}

void TDualListDlg::SetButtons() {
    for (QPushButton* button : {IncludeBtn, IncAllBtn}) button->setEnabled(SrcList->count() > 0);
    for (QPushButton* button : {ExcludeBtn, ExAllBtn}) button->setEnabled(DstList->count() > 0);
}

}  // namespace dbtool
