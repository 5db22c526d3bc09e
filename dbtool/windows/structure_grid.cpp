#include "dbtool/windows/structure_grid.h"

#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include "dbtool/controls/ansi_text.h"
#include "dbtool/controls/choice_boxes.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace dbtool {
namespace {

char askForType() {
    return "CDNFLM"[RadioChoice("Select a valid field type", "&Character &Date &Numeric &Float &Logical &Memo")];
}

/// Makes the current cell stand out, with or without its editor.
class CurrentCellDelegate : public QStyledItemDelegate {
public:
    explicit CurrentCellDelegate(QAbstractItemView& view) : QStyledItemDelegate(&view), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName("InplaceEditor");
        editor->setStyleSheet("QLineEdit { border: 2px solid palette(highlight) }");
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state.setFlag(QStyle::State_Selected, index == view_.currentIndex());
    }

private:
    const QAbstractItemView& view_;
};

}  // namespace

/// Every move to another cell, by key, mouse or code, passes through here.
class StructureGrid::Gate : public QItemSelectionModel {
public:
    explicit Gate(StructureGrid& grid) : QItemSelectionModel(grid.model(), &grid), grid_(grid) {}

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
        if (index == currentIndex() || (!grid_.showing_ && !grid_.GridSelectCell())) return;
        QItemSelectionModel::setCurrentIndex(index, command);
        if (!grid_.showing_) grid_.enterCell();
    }

private:
    StructureGrid& grid_;
};

StructureGrid::StructureGrid() : QTableWidget(0, sheetColumnCount) {
    setSelectionModel(new Gate(*this));
    setSelectionMode(NoSelection);
    setItemDelegate(new CurrentCellDelegate(*this));
    setEditTriggers(CurrentChanged | AnyKeyPressed | EditKeyPressed);
    setHorizontalHeaderLabels({"Field Name", "Type", "Width", "Decimals"});
    horizontalHeader()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance("0000"));
    ui::on(this, &QTableWidget::clicked, this, [this] { edit(currentIndex(), AllEditTriggers, nullptr); });
    setSheet(FieldSheet());
}

void StructureGrid::setSheet(FieldSheet sheet) {
    change([&](FieldSheet& shown, int) { shown = std::move(sheet); });
    moveTo(0, nameColumn);
}

void StructureGrid::change(const std::function<void(FieldSheet&, int)>& edit) {
    if (currentIndex().isValid()) currentText();
    edit(sheet_, std::max(currentRow(), 0));
    showSheet();
    enterCell();
    // The current cell always shows its editor.
    this->edit(currentIndex(), AllEditTriggers, nullptr);
}

std::string& StructureGrid::currentText() {
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    std::string& text = sheet_[currentRow()].cells[sheetColumn()];
    return text = toAnsi(currentItem()->text());
}

void StructureGrid::showSheet() {
    const QScopedValueRollback showing(showing_, true);
    const int current = std::clamp(currentRow(), 0, sheet_.fieldRowCount());
    const SheetColumn column = sheetColumn();
    setRowCount(sheet_.rowCount());
    QStringList numbers;
    for (int row = 0; row < rowCount(); ++row) {
        numbers << (row < sheet_.fieldRowCount() ? QString::number(row + 1) : " ");
        for (int cell = 0; cell < sheetColumnCount; ++cell) {
            if (!item(row, cell)) setItem(row, cell, new QTableWidgetItem);
            item(row, cell)->setText(fromAnsi(sheet_[row].cells[cell]));
            item(row, cell)->setTextAlignment(Qt::AlignVCenter | (cell < widthColumn ? Qt::AlignLeft : Qt::AlignRight));
        }
    }
    setVerticalHeaderLabels(numbers);
    setCurrentCell(current, column);
}

void StructureGrid::enterCell() {
    if (currentIndex().isValid()) savedText_ = sheet_[currentRow()].cells[sheetColumn()];
    emit changed();
}

bool StructureGrid::GridSelectCell() {
    const bool accepted = validateCurrentCell();
    if (!accepted) edit(currentIndex(), AllEditTriggers, nullptr);
    return accepted;
}

bool StructureGrid::validateCurrentCell() {
    if (!currentIndex().isValid() || currentText() == savedText_) return true;
    FieldRow& row = sheet_[currentRow()];
    const bool unused = row.cells[nameColumn].empty() && row.cells[sheetColumn()].empty();
    if (sheetColumn() == typeColumn && !unused && typeName(row.type()).empty()) {
        row.cells[typeColumn] = typeName(askForType());
    }
    if (unused) sheet_.noteEdit(sheetColumn());
    const CellVerdict verdict = unused ? CellVerdict() : sheet_.validate(currentRow(), sheetColumn());
    showSheet();
    for (const std::string& message : verdict.messages) ui::ShowMessage(QString::fromStdString(message));
    if (verdict.accepted) enterCell();
    return verdict.accepted;
}

void StructureGrid::registerEdit() {
    if (currentText() != savedText_) sheet_.noteEdit(sheetColumn());
}

bool StructureGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    return index == currentIndex() && !showing_ && isVisible() && QTableWidget::edit(index, trigger, event);
}

/// The focus also comes from an editor that closes, and then no other may open.
void StructureGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    if (event->reason() != Qt::OtherFocusReason) edit(currentIndex(), AllEditTriggers, nullptr);
}

}  // namespace dbtool
