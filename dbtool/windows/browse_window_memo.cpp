#include "dbengine/base/files.h"
#include "dbtool/controls/ansi_text.h"
#include "dbtool/controls/grid.h"
#include "dbtool/controls/memo.h"
#include "dbtool/tables/engine_calls.h"
#include "dbtool/windows/browse_window.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"

// Memo view: one memo field of the active record in place of the grid.

namespace dbtool {

using namespace dbengine;

namespace {

ui::FileRequest anyFileRequest(const QString& title, const os::Path& folder) {
    return {.title = title,
            .filter = "Any File (*.*)|*.*",
            .start = folder,
            .confirmOverwrite = false,
            .name = "OpenDialog1"};
}

}  // namespace

void Tfrmdbrowse::VkGrid1DblClick() {
    const dataset::TField* field = VkGrid1->fieldOf(VkGrid1->Col());
    if (field && field->IsBlob()) showMemoView(field);
}

void Tfrmdbrowse::BrowseModeButtonClick() { showMemoView(nullptr); }

/// Null brings the grid back.
void Tfrmdbrowse::showMemoView(const dataset::TField* field) {
    FCurrMemo = field ? field->FieldName() : "";
    VkMemo1->SetDataField(FCurrMemo);
    Panel2->setText("MEMO FIELD: " + fromAnsi(FCurrMemo).toUpper());
    for (QWidget* control : field ? gridView_ : memoView_) control->hide();
    for (QWidget* control : field ? memoView_ : gridView_) control->show();
    field ? VkMemo1->setFocus() : VkGrid1->setFocus();
    enableBlobButtons();
}

void Tfrmdbrowse::VkNavigator1Click() { enableBlobButtons(); }

void Tfrmdbrowse::enableBlobButtons() {
    if (FCurrMemo.empty()) return;
    const bool holdsData = !VkDbf1.FieldByName(FCurrMemo).IsNull();
    FileToBlobButton->setEnabled(!VkDbf1.ReadOnly);
    for (QPushButton* button : {BlobToFileButton, DeleteBlobButton}) button->setEnabled(holdsData && !VkDbf1.ReadOnly);
}

void Tfrmdbrowse::FileToBlobButtonClick() {
    const auto file = ui::chooseFileToOpen(anyFileRequest("Select any file to put into the current BLOB", lastFolder_));
    if (file) checked([&] { VkDbf1.FileToBlob(*file, FCurrMemo); });
}

void Tfrmdbrowse::BlobToFileButtonClick() {
    const auto file =
        ui::chooseFileToSave(anyFileRequest("Specify a filename to write the current BLOB to", lastFolder_));
    if (!file) return;
    const ui::Message question{"File " + ui::toText(*file) + " exists. Do you want to overwrite it?",
                               QMessageBox::Question, QMessageBox::Yes | QMessageBox::Cancel};
    if (FileExistsDb(*file) && ui::MessageDlg(question) != QMessageBox::Yes) return;
    checked([&] { VkDbf1.BlobToFile(FCurrMemo, *file); });
}

void Tfrmdbrowse::DeleteBlobButtonClick() {
    checked([this] { VkDbf1.ClearMemoField(FCurrMemo); });
    VkDbf1.Post();
}

}  // namespace dbtool
