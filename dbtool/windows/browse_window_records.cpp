#include "dbengine/base/files.h"
#include "dbengine/base/scope_exit.h"
#include "dbengine/base/strings.h"
#include "dbengine/dataset/finally.h"
#include "dbtool/controls/ansi_text.h"
#include "dbtool/controls/grid.h"
#include "dbtool/tables/engine_calls.h"
#include "dbtool/tables/table_commands.h"
#include "dbtool/windows/browse_window.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

// The commands that copy or change many records.

namespace dbtool {

using namespace dbengine;

namespace {

ui::FileRequest recordFileRequest(const QString& title, const os::Path& folder) {
    return {.title = title,
            .filter = "DBF files|*.dbf|CSV files|*.csv|SDF/TXT files|*.txt",
            .defaultExtension = "DBF",
            .start = folder,
            .name = "OpenDialog1"};
}

void reportTableInUse(const QString& command) {
    ui::ShowMessage("Cannot " + command + " the table while someone else has it open.");
}

}  // namespace

bool Tfrmdbrowse::mayModify() {
    if (VkDbf1.ReadOnly) ui::ShowMessage("Cannot modify a read-only database table");
    return !VkDbf1.ReadOnly;
}

bool Tfrmdbrowse::isOwnFile(const os::Path& file) {
    const bool same = sameFile(file, VkDbf1.DbfFileName());
    if (same) ui::ShowMessage("Cannot copy file to itself");
    return same;
}

void Tfrmdbrowse::CopyToButtonClick() {
    const auto file = ui::chooseFileToSave(recordFileRequest("Specify a filename to copy records to", lastFolder_));
    if (!file || isOwnFile(*file)) return;
    const std::optional<FileFormat> format = exportFormatOf(*file);
    if (!format) return;
    {
        const Waiting waiting(*this, "Exporting. Please wait...");
        exportRecords(VkDbf1, *file, *format);
    }
    ui::ShowMessage("Done");
}

void Tfrmdbrowse::ImportButtonClick() {
    if (!mayModify()) return;
    const auto file = ui::chooseFileToOpen(recordFileRequest("Select a file to append records from", lastFolder_));
    if (!file || isOwnFile(*file)) return;
    const std::optional<FileFormat> format = importFormatOf(*file);
    if (!format) return;
    // Opening the table anew would otherwise undo the columns' order and widths.
    VkGrid1->SetColumns(VkGrid1->Columns().Items);
    bool imported = false;
    {
        const Waiting waiting(*this, "Appending. Please wait...");
        imported = importRecords(VkDbf1, *file, *format);
    }
    ui::ShowMessage(imported ? "Done." : "Could not lock the file for Append");
}

void Tfrmdbrowse::PackButtonClick() {
    if (!mayModify()) return;
    bool packed = false;
    checked([&] {
        const Waiting waiting(*this, "Packing. Please wait...");
        packed = VkDbf1.Pack();
    });
    if (!packed) reportTableInUse("pack");
}

void Tfrmdbrowse::zapbuttonClick() {
    if (!mayModify() || !ui::Confirm("Delete all records (permanent)?")) return;
    bool zapped = false;
    checked([&] { zapped = VkDbf1.Zap(); });
    zapped ? ui::ShowMessage("Records deleted.") : reportTableInUse("zap");
}

void Tfrmdbrowse::Button1Click() {
    if (!mayModify()) return;
    const std::string name = UpperStr(toAnsi(AdvEdit1->text()));
    if (!VkDbf1.FindField(name)) return ui::ShowMessage("Field name not found, exiting procedure.");
    const auto assign = [&] {
        const ui::WaitCursor wait;
        VkGrid1->hide();
        const ScopeExit showGrid([this] { VkGrid1->show(); });
        assignField(VkDbf1, name, toField(VkDbf1.FieldByName(name), AdvEdit2->text()),
                    [this](std::int32_t done, std::int32_t) {
                        AdvEdit3->setText(QString::number(done));
                        ui::processPaintEvents();
                    });
    };
    // A temporary index is built anew much faster than it is kept up to date record by record.
    const bool temporaryIndex = FSorted && FNoMdx;
    if (temporaryIndex) VkDbf1.CloseIndexes();
    withFinally(assign, [&] {
        if (temporaryIndex) buildTemporaryIndex("Sort failed");
        VkDbf1.GoTop();
    });
    ui::ShowMessage("Done");
    AdvEdit1->setText("FieldName");
    AdvEdit2->setText("Value");
    AdvEdit3->clear();
}

}  // namespace dbtool
