#include "qrngis/filetools/table_structure_window.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "common/utilities.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {

using mappack::FieldType;

namespace {

enum GridColumn { Number, Name, Type, Width, Decimals };

const char* helpFor(FieldType type) {
    switch (type) {
        case FieldType::String:
            return "Character fields contain character\n"
                   " information of a specified length.\n"
                   "Character fields are 1 to 254 \n"
                   "positions wide.\n"
                   "Decimal information does not apply \n"
                   "to character fields.";
        case FieldType::Boolean:
            return "Logical fields have a value of either T or F.\n"
                   "Logical fields always have a width of 1.\n"
                   "Decimal information does not apply to logical\n"
                   "fields.";
        case FieldType::Date:
            return "Date fields have the internal format yyyymmdd.\n"
                   "Date fields always have a width of 8.\n"
                   "Decimal information does not apply to date fields.";
        default:
            return "Numeric fields contain signed numbers\n"
                   "that may be either integer or decimal.\n"
                   "Numeric fields are 1 to 20 digits wide,\n"
                   "including the decimal point and sign.";
    }
}

QTableWidget* newFieldGrid() {
    auto* grid = ui::named<QTableWidget>("AdvStringGrid1", 0, Decimals + 1);
    grid->setHorizontalHeaderLabels({"", "Field Name", "Type", "Width", "Decimals"});
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int column = 0; const int width : {30, 243, 86, 73, 72}) grid->setColumnWidth(column++, width);
    grid->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    return grid;
}

}  // namespace

TfrmDBFCreateModify::TfrmDBFCreateModify(Workspace& workspace)
    : Form("TfrmDBFCreateModify", "DBF Create & Modify", &workspace.mainWindow()),
      workspace_(workspace),
      AdvStringGrid1(newFieldGrid()),
      editPath(ui::named<QLineEdit>("editPath")),
      editFieldInfo(ui::named<QLineEdit>("editFieldInfo")),
      editRecordSizeAndFileSize(ui::named<QLineEdit>("editRecordSizeAndFileSize")),
      Memo1(ui::named<QPlainTextEdit>("Memo1")) {
    for (QLineEdit* edit : {editPath, editFieldInfo, editRecordSizeAndFileSize}) edit->setReadOnly(true);
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(15 * fontMetrics().lineSpacing() / 2);
    ui::on(AdvStringGrid1, &QTableWidget::currentCellChanged, this, &TfrmDBFCreateModify::AdvStringGrid1ClickCell);
    ui::on(AdvStringGrid1, &QTableWidget::cellChanged, this, &TfrmDBFCreateModify::AdvStringGrid1ClickCell);

    auto* menuBar = new QMenuBar;
    menuBar->addMenu("&File")->addActions(
        {ui::action("Openoperation1", "Open operation", this, &TfrmDBFCreateModify::Openoperation1Click),
         ui::action("SaveOperation1", "Save Operation", this, &TfrmDBFCreateModify::SaveOperation1Click)});
    setLayout(ui::column({editPath,
                          {ui::row({{AdvStringGrid1, 1}, buttonColumn()}), 1},
                          ui::row({{editFieldInfo, 1}, {editRecordSizeAndFileSize, 2}}),
                          Memo1}));
    layout()->setMenuBar(menuBar);
    resize(700, 520);
}

QLayout* TfrmDBFCreateModify::buttonColumn() {
    const auto disabled = [](const char* caption) {
        auto* button = new QPushButton(caption);
        button->setEnabled(false);
        return button;
    };
    return ui::column({ui::button("bbtnIns", "&Add", this, &TfrmDBFCreateModify::bbtnInsClick),
                       ui::button("bbtnDel", "&Del", this, &TfrmDBFCreateModify::bbtnDelClick),
                       ui::button("bbtnFirst", "&First", this, &TfrmDBFCreateModify::bbtnFirstClick),
                       ui::button("bbtnLast", "&Last", this, &TfrmDBFCreateModify::bbtnLastClick), disabled("Fi&nd"),
                       disabled("change a field order"), ui::stretch});
}

void TfrmDBFCreateModify::FormClose() {
    table_.reset();
    AdvStringGrid1->setRowCount(0);
    for (QLineEdit* edit : {editPath, editFieldInfo, editRecordSizeAndFileSize}) edit->clear();
    Memo1->clear();
}

void TfrmDBFCreateModify::Openoperation1Click() {
    const auto path = ui::chooseFileToOpen({.title = "Select dbf file",
                                            .filter = "DBF File(*.dbf)|*.dbf|All File(*.*)|*.*",
                                            .defaultExtension = "dbf",
                                            .name = "OpenDialogDBF"});
    if (!path) return;
    FormClose();
    const BusyScope busy(workspace_);
    table_.emplace(*path);
    for (const FieldRow& field : table_->fields())
        appendRow({QString::number(field.number), field.name, field.type, QString::number(field.width),
                   field.decimals == 0 ? "N/A" : QString::number(field.decimals)});
    bbtnFirstClick();
    editPath->setText(ui::toText(*path));
    editRecordSizeAndFileSize->setText(
        QString("Record size: %1,remaining %2 bytes").arg(table_->recordCount()).arg(common::FileSizeOf(*path)));
}

void TfrmDBFCreateModify::SaveOperation1Click() {
    if (!table_) return ui::ShowWarning("Open a table first.");
    const std::vector<FieldRow> rows = readRows();
    const auto refusal = [&] {
        const BusyScope busy(workspace_);
        return table_->refusalOf(rows);
    }();
    if (refusal) return ui::ShowWarning(*refusal);
    const auto saved = [&] {
        const BusyScope busy(workspace_);
        return table_->save(rows);
    }();
    if (!saved) return ui::ShowInformation("there is no update.");
    ui::ShowInformation((QStringList{"done."} + *saved).join("\r\r"));
    close();
}

void TfrmDBFCreateModify::AdvStringGrid1ClickCell() {
    const int row = AdvStringGrid1->currentRow();
    editFieldInfo->setText(QString::asprintf("Field %d of %d", row + 1, AdvStringGrid1->rowCount()));
    const auto type = fieldTypeNamed(cell(row, Type));
    Memo1->setPlainText(type ? helpFor(*type) : "");
}

void TfrmDBFCreateModify::bbtnInsClick() {
    appendRow({"", "", "", "", ""});
    bbtnLastClick();
}

void TfrmDBFCreateModify::bbtnDelClick() {
    AdvStringGrid1->removeRow(AdvStringGrid1->currentRow());
    AdvStringGrid1ClickCell();
}

void TfrmDBFCreateModify::bbtnFirstClick() { AdvStringGrid1->setCurrentCell(0, Name); }

void TfrmDBFCreateModify::bbtnLastClick() { AdvStringGrid1->setCurrentCell(AdvStringGrid1->rowCount() - 1, Name); }

void TfrmDBFCreateModify::appendRow(const QStringList& cells) {
    const int row = AdvStringGrid1->rowCount();
    AdvStringGrid1->insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        AdvStringGrid1->setItem(row, column, new QTableWidgetItem(cells[column]));
    AdvStringGrid1->item(row, Number)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

QString TfrmDBFCreateModify::cell(int row, int column) const {
    const QTableWidgetItem* item = AdvStringGrid1->item(row, column);
    return item ? item->text().trimmed() : QString();
}

std::vector<FieldRow> TfrmDBFCreateModify::readRows() {
    // Leaving a cell takes in what is being typed there.
    const QModelIndex current = AdvStringGrid1->currentIndex();
    AdvStringGrid1->setCurrentIndex({});
    AdvStringGrid1->setCurrentIndex(current);

    std::vector<FieldRow> rows;
    rows.reserve(AdvStringGrid1->rowCount());
    for (int row = 0; row < AdvStringGrid1->rowCount(); ++row)
        rows.push_back({cell(row, Number).isEmpty() ? FieldRow::added : cell(row, Number).toInt(), cell(row, Name),
                        cell(row, Type), cell(row, Width).toInt(), cell(row, Decimals).toInt()});
    return rows;
}

}  // namespace qrngis
