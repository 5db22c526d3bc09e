#include "dbtool/windows/browse_window.h"

#include <QFontDatabase>

#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/scope_exit.h"
#include "dbtool/controls/ansi_text.h"
#include "dbtool/controls/choice_boxes.h"
#include "dbtool/controls/column_editor.h"
#include "dbtool/controls/field_list_manager.h"
#include "dbtool/controls/grid.h"
#include "dbtool/controls/memo.h"
#include "dbtool/controls/navigator.h"
#include "dbtool/controls/record_scroll_bar.h"
#include "dbtool/controls/tag_picker.h"
#include "dbtool/tables/engine_calls.h"
#include "dbtool/windows/window_parts.h"
#include "platform/os/ini_file.h"
#include "platform/ui/dialogs.h"

// The window's controls, opening a table, and the choice of columns.

namespace dbtool {

using namespace dbengine;

namespace {

const QString untitled = "Untitled";

void HintsButtonClick() {
    ui::ShowMessage(
        "Hidden clicks:\r- RightClick on a column title sorts the database\r- RightClick on the grid's top left corner "
        "disables sorting\r- LeftClick on the left top corner starts columns property editor\rPlease see \"About\" for "
        "more help");
}

}  // namespace

Tfrmdbrowse::Waiting::Waiting(Tfrmdbrowse& window, const QString& text) : panel_(*window.MsgPanel) {
    panel_.setText(text);
    panel_.adjustSize();
    const QPoint centre = window.VkGrid1->mapTo(&window, window.VkGrid1->rect().center());
    panel_.move(centre - panel_.rect().center());
    panel_.raise();
    panel_.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui::processPaintEvents();
}

Tfrmdbrowse::Waiting::~Waiting() {
    QApplication::restoreOverrideCursor();
    panel_.hide();
}

Tfrmdbrowse::Tfrmdbrowse(ToolState& state, QWidget* owner)
    : Form("Tfrmdbrowse", "dBrowse", owner),
      state_(state),
      FIndexFile(UniqueFilename()),
      VkGrid1(ui::named<TVkGrid>("VkGrid1", VkDbf0)),
      VkMemo1(ui::named<TVkMemo>("VkMemo1", VkDbf0)),
      VkNavigator1(ui::named<TVkNavigator>("VkNavigator1", VkDbf0)),
      tagPicker_(new TSelectTagDlg(this)),
      fieldListManager_(new TDualListDlg(this)),
      Label1(fileNameLabel("Label1", "No file opened.")),
      Label3(ui::named<QLabel>("Label3", "0/0")),
      Panel2(ui::named<QLabel>("Panel2")),
      MsgPanel(ui::named<QLabel>("MsgPanel", this)),
      AdvEdit1(ui::named<QLineEdit>("AdvEdit1", "Fieldname")),
      AdvEdit2(ui::named<QLineEdit>("AdvEdit2", "Value")),
      AdvEdit3(ui::named<QLineEdit>("AdvEdit3")) {
    VkDbf1.Name = "VkDbf1";
    VkDbf1.CreateIfNotFound = false;
    VkDbf0.OnDataChange = [this](dataset::TField*) { VkDbf1DataChange(); };
    VkDbf0.OnUpdateData = [this] { VkDbf1UpdateData(); };
    MsgPanel->setStyleSheet("background: green; color: white; font-weight: bold; padding: 16px 28px");
    MsgPanel->hide();

    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setLayout(ui::column({{buildViews(), 1},
                          buildTableButtons(),
                          buildMemoButtons(),
                          buildToolRow(),
                          ui::row({VkNavigator1, {Label1, 1}, ui::named<QLabel>("Label2", "Record:"), Label3})}));
    for (QWidget* control : memoView_) control->hide();
    connectGrid();
    readIniFile();
}

Tfrmdbrowse::~Tfrmdbrowse() {
    VkGrid1->disconnect(this);
    ui::guarded([this] { checked([this] { VkDbf1.Close(); }); });
    EraseFile(FIndexFile);
}

QPushButton* Tfrmdbrowse::tableButton(const char* name, const char* caption, const char* hint,
                                      void (Tfrmdbrowse::*handler)()) {
    const auto command = [this, handler] {
        if (!VkDbf1.Active()) return;
        VkDbf1.CheckBrowseMode();
        (this->*handler)();
    };
    return hinted(ui::button(name, caption, this, command), hint);
}

QWidget* Tfrmdbrowse::buildViews() {
    QFont fixedFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixedFont.setPointSizeF(font().pointSizeF());
    VkGrid1->setFont(fixedFont);
    VkMemo1->setFont(fixedFont);
    QSizePolicy keepsItsRoom = VkGrid1->sizePolicy();
    keepsItsRoom.setRetainSizeWhenHidden(true);
    VkGrid1->setSizePolicy(keepsItsRoom);

    QWidget* grid = ui::panel(ui::row({{VkGrid1, 1}, ui::named<RecordScrollBar>("RecordScrollBar", VkDbf0)}));
    grid->layout()->setSpacing(0);
    gridView_.push_back(grid);
    memoView_.insert(memoView_.end(), {Panel2, VkMemo1});
    return ui::panel(ui::column({Panel2, {grid, 1}, {VkMemo1, 1}}));
}

QWidget* Tfrmdbrowse::buildTableButtons() {
    tableButtons_ = {
        tableButton("SortButton", "&Sort", "Sort records using a dBASE expression", &Tfrmdbrowse::SortButtonClick),
        tableButton("FindButton", "&Find", "Find a record based on a key", &Tfrmdbrowse::FindButtonClick),
        tableButton("FilterButton", "Filte&r", "Filter records using a dBASE expression",
                    &Tfrmdbrowse::FilterButtonClick),
        tableButton("CopyToButton", "&CopyTo", "Copy (filtered) records to a new dBASE file",
                    &Tfrmdbrowse::CopyToButtonClick),
        tableButton("ImportButton", "&Import", "Append records from another dBASE file",
                    &Tfrmdbrowse::ImportButtonClick),
        tableButton("PackButton", "&Pack", "Remove deleted records", &Tfrmdbrowse::PackButtonClick),
        tableButton("CountButton", "Coun&t", "Count filtered records", &Tfrmdbrowse::CountButtonClick)};
    QHBoxLayout* row = ui::row(
        {hinted(ui::button("OpenButton", "&Open", this, &Tfrmdbrowse::OpenButtonClick), "Open a dBASE database file")});
    for (QPushButton* button : tableButtons_) row->addWidget(button);
    row->addStretch(1);
    return gridView_.emplace_back(ui::panel(row));
}

QWidget* Tfrmdbrowse::buildMemoButtons() {
    FileToBlobButton = tableButton("FileToBlobButton", "FileToBlob", "Copy a file into the current BLOB",
                                   &Tfrmdbrowse::FileToBlobButtonClick);
    BlobToFileButton = tableButton("BlobToFileButton", "BlobToFile", "Copy current BLOB to a file",
                                   &Tfrmdbrowse::BlobToFileButtonClick);
    DeleteBlobButton =
        tableButton("DeleteBlobButton", "Delete Blob", "Delete current BLOB", &Tfrmdbrowse::DeleteBlobButtonClick);
    QPushButton* back =
        ui::button("BrowseModeButton", "&Back to Browse Mode", this, &Tfrmdbrowse::BrowseModeButtonClick);
    return memoView_.emplace_back(ui::panel(ui::row(
        {hinted(back, "Return to Browse mode"), FileToBlobButton, BlobToFileButton, DeleteBlobButton, ui::stretch})));
}

QLayout* Tfrmdbrowse::buildToolRow() {
    QPushButton* zap = tableButton("zapbutton", "&Zap", "Delete all records permanently", &Tfrmdbrowse::zapbuttonClick);
    QPushButton* fields = tableButton("FLMButton", "F&LM", "Field list manager", &Tfrmdbrowse::FLMButtonClick);
    tableButtons_.insert(tableButtons_.end(), {zap, fields});
    QPushButton* about = ui::button("AboutButton", "&About", this, &Tfrmdbrowse::AboutButtonClick);
    AdvEdit3->setReadOnly(true);
    return ui::row({zap,
                    fields,
                    tableButton("Button1", "AssignField", "", &Tfrmdbrowse::Button1Click),
                    {AdvEdit1, 2},
                    {AdvEdit2, 3},
                    {AdvEdit3, 1},
                    hinted(ui::button("QButton", "?", this, HintsButtonClick), "Useful Hints"),
                    hinted(about, "Where did this come from?")});
}

void Tfrmdbrowse::connectGrid() {
    ui::on(VkGrid1, &TVkGrid::OnColumnMoved, this, &Tfrmdbrowse::VkGrid1ColumnMoved);
    ui::on(VkNavigator1, &TVkNavigator::OnClick, this, &Tfrmdbrowse::VkNavigator1Click);
    ui::on(VkGrid1, &TVkGrid::OnDblClick, this, &Tfrmdbrowse::VkGrid1DblClick);
    ui::on(VkGrid1, &TVkGrid::OnExit, this, &Tfrmdbrowse::VkGrid1Exit);
    ui::on(VkGrid1, &TVkGrid::OnCornerLeftClick, this, &Tfrmdbrowse::VkGrid1CornerLeftClick);
    ui::on(VkGrid1, &TVkGrid::OnCornerRightClick, this, &Tfrmdbrowse::VkGrid1CornerRightClick);
    ui::on(VkGrid1, &TVkGrid::OnDepressTitle, this, &Tfrmdbrowse::VkGrid1DepressTitle);
}

/// The field list manager keeps the grid's order of columns.
void Tfrmdbrowse::VkGrid1ColumnMoved(int from, int to) { fieldListManager_->moveDisplayedField(from, to); }

void Tfrmdbrowse::readIniFile() {
    const os::IniFile ini = os::IniFile::load(os::configFolder() / "dbrowse.ini");
    resize(ini.getInt("Window", "Width", 860), ini.getInt("Window", "Height", 540));
    lastFolder_ = ini.get("File", "LastValidDir");
}

bool Tfrmdbrowse::FormCloseQuery() {
    if (VkDbf1.Active()) VkDbf1.CheckBrowseMode();
    return true;
}

void Tfrmdbrowse::OpenButtonClick() {
    bool readOnly = false;
    const auto chosen = ui::chooseFileToOpen({.title = "dBrowse           [Select a DBF file to open]",
                                              .filter = "DBF files|*.dbf|All Files|*.*",
                                              .defaultExtension = "DBF",
                                              .start = lastFolder_,
                                              .name = "OpenDialog1",
                                              .openReadOnly = &readOnly});
    if (!chosen) return;
    closeTable();
    VkDbf1.SetDbfFileName(FExpand(chosen->native()));
    if (!openTable(readOnly)) return;
    try {
        FSorted = useProductionIndex();
    } catch (const EVarkelError&) {
        // Edits made without the index would leave it behind.
        closeTable();
        throw;
    }

    for (QPushButton* button : tableButtons_) button->setEnabled(true);
    lastFolder_ = chosen->parent_path();
    Label1->setText(QString::fromStdString(VkDbf1.DbfFileName()));
    VkDbf1DataChange();
    fillFieldListManager();
    VkGrid1->SetCol(0);
    VkGrid1->setFocus();
}

bool Tfrmdbrowse::openTable(bool readOnly) {
    int failure = 0;
    const auto open = [&](bool readOnly) {
        VkDbf1.ReadOnly = VkGrid1->ReadOnly = readOnly;
        VkMemo1->setReadOnly(readOnly);
        setWindowTitle(readOnly ? "dBrowse       [File is open ReadOnly]" : "dBrowse       [DblClick to edit memos]");
        checked([&] {
            try {
                VkDbf1.Open();
            } catch (const EVarkelError&) {
                failure = errorState.DbfError;
                throw;
            }
        });
    };
    try {
        open(readOnly);
        return true;
    } catch (const EVarkelError& error) {
        if (failure != errUnexpectedEof) throw;
        ui::ShowError(QString::fromStdString(error.what()));
    }
    // A table that has lost records at its end may still be read, but a write would make its header agree with the
    // loss: it opens only read-only, with the records that are there.
    if (ChoiceBox("Open", '!', "This database ends before the records that its header counts",
                  "Open_ReadOnly Cancel") != 'O')
        return false;
    const ScopedValue<bool> repair(VkDbf1.AutoFixRecCount, true);
    open(true);
    return true;
}

void Tfrmdbrowse::closeTable() {
    if (VkDbf1.Active()) VkDbf1.CheckBrowseMode();
    for (QPushButton* button : tableButtons_) button->setEnabled(false);
    FSorted = false;
    FNoMdx = true;
    VkGrid1->CancelDepressedTitles();
    Label1->clear();
    Label3->setText("0/0");
    checked([this] { VkDbf1.Close(); });
    EraseFile(FIndexFile);
    VkGrid1->SetColumns({});
}

bool Tfrmdbrowse::useProductionIndex() {
    if (VkDbf1.ReadOnly || !FileExistsDb(companionPath(VkDbf1.DbfFileName(), "MDX"))) {
        VkDbf1.CloseIndexes();
        VkDbf1.GoTop();
        return false;
    }
    std::string damage = VkDbf1.ProductionIndexDamage;
    if (damage.empty()) {
        if (ChoiceBox("Index", '!', "There is a production index for this database", "Use_It Discard_It") == 'D')
            return goOnWithoutProductionIndex(true);
        try {
            checked([this] { VkDbf1.SetIndexTo(""); });
        } catch (const EVarkelError& error) {
            if (!TVkDbf::IsUnreadableIndex(errorState.DbfError)) throw;
            damage = error.what();
        }
    }
    if (!damage.empty()) {
        ui::ShowError(QString::fromStdString(damage));
        const QChar choice = ChoiceBox("Index", '!', "The production index of this database cannot be read",
                                       "Open_Without_It Discard_It");
        return goOnWithoutProductionIndex(choice == 'D');
    }
    tagPicker_->setTags(VkDbf1.IndexInfo());
    FNoMdx = false;
    return true;
}

/// A damaged index that is kept stays closed, as one that is missing.
bool Tfrmdbrowse::goOnWithoutProductionIndex(bool discard) {
    if (discard)
        discardProductionIndex();
    else
        VkDbf1.CloseIndexes();
    VkDbf1.GoTop();
    return false;
}

void Tfrmdbrowse::VkDbf1DataChange() {
    if (!VkDbf1.Active()) return;
    Label3->setText(QString("%1/%2").arg(VkDbf1.RecNo()).arg(VkDbf1.RecCount()));
    enableBlobButtons();
}

void Tfrmdbrowse::VkDbf1UpdateData() {
    if (VkDbf1.Active()) Label3->setText(QString("%1/%2").arg(VkDbf1.RecNo()).arg(VkDbf1.RecCount()));
}

void Tfrmdbrowse::AboutButtonClick() { openPublisherPage(state_, "/zorv/guide/index.html?menu_database_dbrowse.htm"); }

void Tfrmdbrowse::VkGrid1CornerLeftClick() {
    if (!VkDbf1.Active()) return OpenButtonClick();
    VkGrid1->CancelDepressedTitles();
    EditVkGridColumns(&VkGrid1->Columns());
    fillFieldListManager();
}

void Tfrmdbrowse::fillFieldListManager() {
    QStringList displayed;
    for (const TVkColumn& column : VkGrid1->Columns().Items) {
        displayed << (column.FieldName.isEmpty() ? untitled : column.FieldName);
    }
    QStringList hidden;
    for (const dataset::TField* field : VkDbf1.Fields()) {
        const QString name = fromAnsi(field->FieldName());
        if (!displayed.contains(name, Qt::CaseInsensitive)) hidden << name.toLower();
    }
    fieldListManager_->setFields(displayed, hidden);
}

void Tfrmdbrowse::FLMButtonClick() {
    VkGrid1->CancelDepressedTitles();
    ui::showModal(*fieldListManager_);
    std::vector<TVkColumn> columns;
    for (const QString& name : fieldListManager_->displayedFields()) {
        columns.push_back({name.compare(untitled, Qt::CaseInsensitive) == 0 ? QString() : name});
    }
    VkGrid1->SetColumns(std::move(columns));
}

}  // namespace dbtool
