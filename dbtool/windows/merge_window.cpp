#include "dbtool/windows/merge_window.h"

#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/scope_exit.h"
#include "dbtool/controls/ansi_text.h"
#include "dbtool/tables/merge.h"
#include "dbtool/windows/tool_state.h"
#include "dbtool/windows/window_parts.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"

namespace dbtool {

using namespace dbengine;

namespace {

const QString defaultOutput = "newmerge.dbf";

std::string tableIn(const QLineEdit* edit) { return fullPath(edit->text().toStdString(), "DBF"); }

bool namesExistingTable(const QLineEdit* edit) {
    return !edit->text().trimmed().isEmpty() && FileExistsDb(tableIn(edit));
}

void chooseTable(QLineEdit& edit, const QString& title, bool isOutput) {
    const ui::FileRequest request{.title = title,
                                  .filter = "dBase files (*.dbf)|*.dbf",
                                  .defaultExtension = "dbf",
                                  .start = isOutput ? ui::toPath(defaultOutput) : os::Path(),
                                  .confirmOverwrite = false,
                                  .name = "OpenDialog1"};
    const auto file = isOutput ? ui::chooseFileToSave(request) : ui::chooseFileToOpen(request);
    if (file) edit.setText(ui::toText(*file));
}

}  // namespace

Tmerge23fullf::Tmerge23fullf(QWidget* owner)
    : Form("Tmerge23fullf", "DBMerge -- Merge Source File 2 Items into Source File 1 based on Matching Keys", owner),
      dbf11(ui::named<QLineEdit>("dbf11")),
      dbf21(ui::named<QLineEdit>("dbf21")),
      dbfname1(ui::named<QLineEdit>("dbfname1", defaultOutput)),
      ListBox1(ui::named<QListWidget>("ListBox1")),
      ListBox2(ui::named<QListWidget>("ListBox2")),
      ListBox3(ui::named<QListWidget>("ListBox3")),
      merge1fld1(ui::named<QLineEdit>("merge1fld1", "geoid10")),
      mergesffld1(ui::named<QLineEdit>("mergesffld1", "state+county+tract")),
      Edit1(hinted(ui::named<QLineEdit>("Edit1"),
                   "set value null if SF2 not hierarchical -- owner='5' .and. naics='10    ' ")),
      CheckBox1(ui::named<QCheckBox>("CheckBox1", "Tract code blank suffix")),
      Button1(ui::button("Button1", "Create", this, &Tmerge23fullf::Button1Click)),
      Button2(ui::button("Button2", "Cancel", this, &QWidget::close)),
      Button3(ui::button("Button3", "Merge", this, &Tmerge23fullf::Button3Click)),
      ProgressBar1(ui::named<QProgressBar>("ProgressBar1")),
      Button11(ui::named<QPushButton>("Button11")) {
    setLayout(ui::column({buildFileRows(),
                          ui::row({"1) Open File 1.  2) Open File 2.  3) Click> ", Button1, ui::stretch}),
                          {buildLists(), 1},
                          ui::fields({{"Key1: Index Field or Expression", ui::row({merge1fld1, CheckBox1})},
                                      {"Key2: Index Field or Expression", mergesffld1}}),
                          ui::row({"4) Move Fields.  5) Set Index Fields.  6) Click>", Button3, ui::stretch}),
                          ui::row({"Progress", {ProgressBar1, 1}, Button11, Button2})}));
    for (QPushButton* step : {Button1, Button3}) {
        QSizePolicy keepsItsRoom = step->sizePolicy();
        keepsItsRoom.setRetainSizeWhenHidden(true);
        step->setSizePolicy(keepsItsRoom);
    }
    Button3->hide();
    Button11->hide();
    Button11->setFlat(true);
    Button11->setFocusPolicy(Qt::NoFocus);
    resize(800, 560);
}

Tmerge23fullf::~Tmerge23fullf() = default;

QLayout* Tmerge23fullf::buildFileRows() {
    const auto withOpen = [this](QLineEdit* edit, const char* button, const char* title) {
        return ui::row({edit, ui::button(button, "Open", this, [=, this] {
                            if (!edit->isReadOnly()) chooseTable(*edit, title, edit == dbfname1);
                        })});
    };
    return ui::fields({{"Source File 1  ", withOpen(dbf11, "Button8", "Open Input File 1 ...")},
                       {"Source File 2", withOpen(dbf21, "Button9", "Open Input File 2 ...")},
                       {"Filter:", Edit1},
                       {"Output File", withOpen(dbfname1, "Button10", "Open Output File ...")}});
}

QLayout* Tmerge23fullf::buildLists() {
    QLayout* output = ui::column(
        {"Output Fields", ListBox3,
         ui::row({ui::button("Button4", "Remove All", ListBox3, &QListWidget::clear),
                  ui::button("Button5", "Remove Current", this, [this] { qDeleteAll(ListBox3->selectedItems()); })})});
    return ui::row({buildSourceList(ListBox1, "Fields of File 1", "100", {"Button13", "Button14", "Button6"}),
                    buildSourceList(ListBox2, "Fields of File 2", "200", {"Button15", "Button16", "Button7"}), output});
}

QLayout* Tmerge23fullf::buildSourceList(QListWidget* list, const char* title, const QString& mark,
                                        std::array<const char*, 3> buttons) {
    const auto moveSelected = [=, this] {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected()) ListBox3->addItem(mark + list->item(row)->text());
        }
    };
    list->setSelectionMode(QListWidget::ExtendedSelection);
    ui::on(list, &QListWidget::doubleClicked, this, moveSelected);
    return ui::column({title, list,
                       ui::row({ui::button(buttons[0], "Clear", list, &QListWidget::clearSelection),
                                ui::button(buttons[1], "Select All", list, &QListWidget::selectAll),
                                ui::button(buttons[2], "Move Selected", this, moveSelected)})});
}

void Tmerge23fullf::FormClose() { merge_.reset(); }

void Tmerge23fullf::Button1Click() {
    if (!namesExistingTable(dbf11)) return ui::ShowMessage("DBF1: file not found -- " + dbf11->text());
    if (!namesExistingTable(dbf21)) return ui::ShowMessage("DBF2: file not found --" + dbf21->text());
    if (clearOutput()) openSources();
    Button1->setText("Done.");
    Button1->setEnabled(false);
    Button1->hide();
    Button2->setText("Close");
    Button3->show();
}

bool Tmerge23fullf::clearOutput() {
    if (dbfname1->text().trimmed().isEmpty()) throw MergeRefusal("The output file has no name.");
    const std::string output = tableIn(dbfname1);
    for (const QLineEdit* source : {dbf11, dbf21}) refuseOutputOver(tableIn(source), output);
    if (!FileExistsDb(output)) return true;
    if (!ui::Confirm("File exists, delete?")) return false;
    const os::File notInUse = claimIfPresent(output);
    os::removeFile(output);
    return true;
}

void Tmerge23fullf::openSources() {
    const ui::WaitCursor wait;
    merge_ = std::make_unique<TableMerge>(tableIn(dbf11), tableIn(dbf21), toAnsi(Edit1->text()));
    for (const std::string& line : merge_->fieldLines(1)) ListBox1->addItem(fromAnsi(line));
    for (const std::string& line : merge_->fieldLines(2)) ListBox2->addItem(fromAnsi(line));
    for (QLineEdit* settled : {dbf11, dbf21, Edit1}) settled->setReadOnly(true);
}

void Tmerge23fullf::Button3Click() {
    if (ListBox3->count() == 0) return ui::ShowMessage("DBF3: No merge fields specified.");
    if (!clearOutput()) return;
    runMerge();
    merge_.reset();
    if (ui::Confirm("Done. Overwrite Source 1 File With Output File?")) {
        ui::guarded([this] {
            const ui::WaitCursor wait;
            reportLostTags(overwriteTable(tableIn(dbf11), tableIn(dbfname1)));
        });
    }
    accept();
}

void Tmerge23fullf::runMerge() {
    MergeRequest request{.output = tableIn(dbfname1),
                         .key1 = toAnsi(merge1fld1->text()),
                         .key2 = toAnsi(mergesffld1->text()),
                         .padTractCodes = CheckBox1->isChecked()};
    for (int row = 0; row < ListBox3->count(); ++row) request.fields.push_back(toAnsi(ListBox3->item(row)->text()));
    const ui::WaitCursor wait;
    const ScopeExit noProgress([this] {
        ProgressBar1->reset();
        Button11->hide();
    });
    merge_->run(request, std::bind_front(&Tmerge23fullf::showProgress, this));
}

void Tmerge23fullf::showProgress(std::int32_t done, std::int32_t total) {
    ProgressBar1->setRange(0, total);
    ProgressBar1->setValue(done);
    Button11->setText(QString("%1/%2").arg(done).arg(total));
    Button11->show();
    ui::processPaintEvents();
}

}  // namespace dbtool
