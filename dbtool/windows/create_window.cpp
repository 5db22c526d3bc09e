#include "dbtool/windows/create_window.h"

#include <QMenuBar>

#include "dbengine/base/strings.h"
#include "dbtool/controls/ansi_text.h"
#include "dbtool/windows/structure_grid.h"
#include "dbtool/windows/window_parts.h"
#include "platform/ui/dialogs.h"

// The window's controls, and the commands on the grid's rows.

namespace dbtool {

TDBFCreate::TDBFCreate(ToolState& state, QWidget* owner)
    : Form("TDBFCreate", "DBF Create & Modify Utility", owner),
      state_(state),
      Grid(ui::named<StructureGrid>("Grid")),
      StatusDBFName(fileNameLabel("StatusDBFName")),
      FieldOf(ui::named<QLabel>("FieldOf")),
      RecSizeBytes(ui::named<QLabel>("RecSizeBytes")),
      HelpLine(ui::named<QLabel>("HelpLine")) {
    HelpLine->setWordWrap(true);
    HelpLine->setAlignment(Qt::AlignTop);
    HelpLine->setMinimumHeight(2 * fontMetrics().lineSpacing());
    setLayout(ui::column({{Grid, 1},
                          buildButtons(),
                          StatusDBFName,
                          ui::row({"Field ", FieldOf, ui::stretch, "Record size: ", RecSizeBytes}),
                          HelpLine}));
    layout()->setMenuBar(buildMenu());
    buildTypeMenu();
    ui::on(Grid, &StructureGrid::changed, this, &TDBFCreate::showStatus);
    showStatus();
    resize(520, 520);
    Grid->setFocus();
}

QMenuBar* TDBFCreate::buildMenu() {
    auto* bar = new QMenuBar;
    QMenu* file = bar->addMenu("&File");
    file->setToolTipsVisible(true);
    file->menuAction()->setToolTip("Open, Save, and Exit");
    file->addActions(
        {ui::action("OptionNew", "&New", this, &TDBFCreate::OptionNewClick),
         hinted(ui::action("OptionOpen", "&Open", this, &TDBFCreate::OptionOpenClick), "Open an existing DBF"),
         hinted(ui::action("OptionSave", "&Save", this, &TDBFCreate::OptionSaveClick), "Save Structure"),
         hinted(ui::action("OptionSaveAs", "Save &As", this, &TDBFCreate::OptionSaveAsClick),
                "Save Structure to new DBF"),
         hinted(ui::action("OptionExit", "&Exit", this, &TDBFCreate::OptionExitClick), "Close CREATE")});
    return bar;
}

void TDBFCreate::buildTypeMenu() {
    auto* menu = ui::named<QMenu>("TypeSpeedMenu", this);
    for (const char type : {'C', 'N', 'L', 'D', 'F', 'M'}) {
        const std::string name = typeName(type);
        menu->addAction(ui::action(("Option" + name).c_str(), name.c_str(), this, [=, this] { setType(type); }));
    }
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::on(Grid, &QWidget::customContextMenuRequested, this,
           [=, this](const QPoint& point) { menu->popup(Grid->viewport()->mapToGlobal(point)); });
}

QLayout* TDBFCreate::buildButtons() {
    auto* buttons = new QGridLayout;
    const auto add = [&](const char* name, const char* caption, const char* hint, void (TDBFCreate::*handler)()) {
        constexpr int perRow = 5;
        QPushButton* button = hinted(ui::button(name, caption, this, handler), hint);
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button, buttons->count() / perRow, buttons->count() % perRow);
        return button;
    };
    add("FindRow", "Fi&nd", "Find field by field name", &TDBFCreate::FindRowClick);
    add("InsertRow", "&Ins", "Insert a new field", &TDBFCreate::InsertRowClick);
    add("EraseRow", "&Del", "Remove current row", &TDBFCreate::EraseRowClick);
    add("FirstRow", "Fi&rst", "Go to first row", &TDBFCreate::FirstRowClick);
    add("LastRow", "&Last", "Go to last row", &TDBFCreate::LastRowClick);
    CutPasteButton = add("CutPasteButton", "C&ut", "Cut and Paste entire rows", &TDBFCreate::CutPasteButtonClick);
    add("SortButton", "&Sort", "Rearrange fields in name order", &TDBFCreate::SortButtonClick);
    add("DeleteAllButton", "D&el All", "Remove all field definitions", &TDBFCreate::DeleteAllButtonClick);
    add("MakeHeadButton", "&Header", "Create an .INC file for the current DBF", &TDBFCreate::MakeHeadButtonClick);
    return buttons;
}

void TDBFCreate::showStatus() {
    const FieldSheet& sheet = Grid->sheet();
    const int row = std::max(Grid->currentRow(), 0);
    const QString number = row < sheet.fieldRowCount() ? QString::number(row + 1) : "?";
    FieldOf->setText(number + " of " + QString::number(sheet.fieldRowCount()));
    const int size = sheet.recordSize();
    RecSizeBytes->setText(QString("%1, remaining %2 bytes").arg(size).arg(FieldSheet::maxRecordSize - size));
    StatusDBFName->setText(QString::fromStdString(FCurrentDbfName));
    HelpLine->setText(QString::fromStdString(helpText(Grid->sheetColumn(), sheet[row].type())));
}

void TDBFCreate::setType(char type) {
    if (Grid->sheetColumn() != typeColumn && !Grid->validateCurrentCell()) return;
    Grid->change([type](FieldSheet& sheet, int row) {
        sheet[row].setType(type);
        sheet.noteEdit(typeColumn);
    });
}

void TDBFCreate::FindRowClick() {
    const auto answer = ui::InputQuery("Find", "Enter Field Name to Find:", state_.lastFieldSearch.leftJustified(10));
    if (!answer || !Grid->validateCurrentCell()) return;
    state_.lastFieldSearch = fromAnsi(dbengine::RTrim(toAnsi(answer->toLower())));
    const int row = Grid->sheet().find(toAnsi(state_.lastFieldSearch));
    row >= 0 ? Grid->moveTo(row, nameColumn) : ui::ShowMessage(state_.lastFieldSearch + " not found.");
}

void TDBFCreate::InsertRowClick() {
    if (Grid->validateCurrentCell()) Grid->change([](FieldSheet& sheet, int row) { sheet.insert(row); });
}

void TDBFCreate::EraseRowClick() {
    if (Grid->currentRow() < Grid->sheet().fieldRowCount()) Grid->change(&FieldSheet::erase);
}

void TDBFCreate::FirstRowClick() { Grid->moveTo(0, nameColumn); }

void TDBFCreate::LastRowClick() {
    if (Grid->validateCurrentCell()) Grid->moveTo(Grid->sheet().fieldRowCount(), nameColumn);
}

void TDBFCreate::CutPasteButtonClick() {
    if (!Grid->validateCurrentCell()) return;
    Grid->change([this](FieldSheet& sheet, int row) {
        if (FCutData && !sheet.full()) {
            sheet.insert(row, *std::exchange(FCutData, std::nullopt));
        } else if (!FCutData && row < sheet.fieldRowCount()) {
            FCutData = sheet[row];
            sheet.erase(row);
        }
    });
    CutPasteButton->setText(FCutData ? "&Paste" : "C&ut");
}

void TDBFCreate::SortButtonClick() {
    if (Grid->validateCurrentCell()) Grid->change([](FieldSheet& sheet, int) { sheet.sortByName(); });
}

void TDBFCreate::DeleteAllButtonClick() {
    const ui::Message warning{"About to delete all fields and data!", QMessageBox::Warning,
                              QMessageBox::Ok | QMessageBox::Cancel};
    if (Grid->sheet().fieldRowCount() == 0 || ui::MessageDlg(warning) != QMessageBox::Ok) return;
    Grid->change([](FieldSheet& sheet, int) { sheet.clear(); });
    Grid->moveTo(0, nameColumn);
}

}  // namespace dbtool
