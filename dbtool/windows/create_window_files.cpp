#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/scope_exit.h"
#include "dbengine/table/level.h"
#include "dbtool/controls/choice_boxes.h"
#include "dbtool/tables/record_header.h"
#include "dbtool/windows/create_window.h"
#include "dbtool/windows/structure_grid.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

// Opening and saving structures.

namespace dbtool {

using namespace dbengine;

namespace {

QMessageBox::StandardButton askYesNoCancel(const QString& question) {
    return ui::MessageDlg({question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel});
}

int askForLevel(const QString& file) {
    constexpr int levels[] = {dBase3, dBase4, foxPro, level7};
    return levels[RadioChoice("Save " + file + " as:", "dBASE_III_&File &dBASE_IV Fox&Pro &Visual_dBASE")];
}

/// None when the records can't be carried over and the user won't do without them.
std::optional<TagNames> restructureOrEmpty(RestructureRequest request) {
    const ui::WaitCursor wait;
    try {
        return restructure(request);
    } catch (const ImportError& error) {
        if (!ui::Confirm(QString::fromUtf8(error.what()) + "\rDo you want to empty the file?")) return std::nullopt;
    }
    request.source.clear();
    return restructure(request);
}

}  // namespace

void TDBFCreate::OptionNewClick() {
    const char* question =
        "Structure has been modified. Do you want to save it\ras a DBF file before cleaning the structure?";
    if (settleChanges(question) == Unsaved::Kept) return;
    FCurrentDbfName.clear();
    Grid->setSheet(FieldSheet());
}

void TDBFCreate::OptionOpenClick() {
    if (settleChanges() == Unsaved::Kept) return;
    const auto chosen = ui::chooseFileToOpen({.title = "Select DBF to Modify or Enter filename to Create",
                                              .filter = "DBF file (*.dbf)|*.dbf| Any file (*.*)|*.*",
                                              .defaultExtension = "dbf",
                                              .start = state_.lastStructureFolder,
                                              .name = "OpenDBF"});
    if (!chosen) return;
    const std::string table = fullPath(chosen->native(), "DBF");
    state_.lastStructureFolder = os::Path(table).parent_path();
    FileExistsDb(table) ? load(table) : ui::ShowMessage("File " + QString::fromStdString(table) + " not found.");
}

void TDBFCreate::OptionSaveClick() {
    if (hasFieldsToSave() && Grid->sheet().modification() != FieldSheet::unmodified) save();
}

void TDBFCreate::OptionSaveAsClick() {
    if (hasFieldsToSave()) saveAs();
}

void TDBFCreate::MakeHeadButtonClick() {
    if (FCurrentDbfName.empty()) return ui::ShowMessage("No DBF is open");
    ui::ShowMessage(QString::fromStdString(writeRecordHeader(FCurrentDbfName)) + ".INC has been created");
}

void TDBFCreate::done(int) {
    Unsaved outcome = Unsaved::Kept;
    ui::guarded([&] { outcome = settleChanges(); });
    if (outcome != Unsaved::Kept) Form::done(outcome == Unsaved::Saved ? Accepted : Rejected);
}

TDBFCreate::Unsaved TDBFCreate::settleChanges(const QString& question) {
    Grid->registerEdit();
    if (Grid->sheet().fields().empty() || Grid->sheet().modification() == FieldSheet::unmodified)
        return Unsaved::Dropped;
    const QMessageBox::StandardButton answer = askYesNoCancel(question);
    if (answer == QMessageBox::No) return Unsaved::Dropped;
    return answer == QMessageBox::Yes && save() ? Unsaved::Saved : Unsaved::Kept;
}

bool TDBFCreate::hasFieldsToSave() {
    Grid->registerEdit();
    const bool any = !Grid->sheet().fields().empty();
    if (!any) ui::ShowMessage("No fields have been defined. Structure will not be saved.");
    return any;
}

bool TDBFCreate::save() {
    return FCurrentDbfName.empty() ? saveAs() : Grid->validateCurrentCell() && saveInto(FCurrentDbfName, true);
}

bool TDBFCreate::saveAs() {
    if (!Grid->validateCurrentCell()) return false;
    const auto chosen = ui::chooseFileToSave({.filter = "DBF file (*.dbf)|*.dbf|Any file (*.*)|*.*",
                                              .defaultExtension = "dbf",
                                              .start = state_.lastStructureFolder,
                                              .confirmOverwrite = false,
                                              .name = "SaveDialog"});
    if (!chosen) return false;
    const std::string target = fullPath(chosen->native(), "DBF");
    const QString file = QString::fromStdString(target);

    const ScopedValue keptLevel(tableSettings, tableSettings);
    const auto isMemo = [](const NewField& field) { return field.definition.isMemo(); };
    if (std::ranges::any_of(Grid->sheet().fields(), isMemo)) SetTableLevel(askForLevel(file));

    if (!FileExistsDb(target)) return saveInto(target, false);
    const QMessageBox::StandardButton answer =
        askYesNoCancel(file +
                       "\ralready exists.\rClicking on YES will modify the existing file\rClicking on NO will "
                       "overwrite the file\rClicking on CANCEL will cancel the action");
    return answer != QMessageBox::Cancel && saveInto(target, answer == QMessageBox::Yes);
}

bool TDBFCreate::saveInto(const std::string& target, bool keepTargetRecords) {
    RestructureRequest request{target, keepTargetRecords ? target : FCurrentDbfName, Grid->sheet().fields()};
    if (!FileExistsDb(request.source)) request.source.clear();
    if (!sameFile(request.source, FCurrentDbfName)) {
        for (NewField& field : request.fields) field.origin = {};
    }

    std::optional<TagNames> lostTags;
    if (sameFile(target, FCurrentDbfName) && Grid->sheet().onlyRenamed()) {
        std::vector<std::string> names;
        names.reserve(request.fields.size());
        for (const NewField& field : request.fields) names.push_back(field.definition.name);
        const ui::WaitCursor wait;
        lostTags = renameTableFields(target, names);
    } else {
        lostTags = restructureOrEmpty(request);
    }
    if (!lostTags) return false;
    load(target);
    reportLostTags(*lostTags);
    return true;
}

void TDBFCreate::load(const std::string& table) {
    FieldSheet sheet(readStructure(table));
    if (FCutData) FCutData->origin = {};
    FCurrentDbfName = table;
    Grid->setSheet(std::move(sheet));
}

}  // namespace dbtool
