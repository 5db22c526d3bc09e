#include "qrngis/account/project_window.h"

#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text.h"
#include "qrngis/workspace/open_files.h"
#include "qrngis/workspace/progress_window.h"

namespace qrngis {
namespace {

/// Runs `transfer` with a progress window, which keeps the other windows from being clicked meanwhile.
template <typename Transfer>
auto withProgress(Workspace& workspace, const QString& title, const QString& message, Transfer transfer) {
    ProgressWindow window(workspace);
    window.OpenProgressWindow(title, message);
    return transfer([&](qint64 done, qint64 whole) {
        window.UpdateProgressWindow({}, {}, int(whole > 0 ? done * 100 / whole : 100), 100);
    });
}

}  // namespace

TfrmProjectManager::TfrmProjectManager(Workspace& workspace, Session& session)
    : Form("TfrmProjectManager", "Server Project", &workspace.mainWindow()),
      workspace_(workspace),
      session_(session),
      DBGrid1(rowGrid("DBGrid1", ADODataSetT_project)),
      bbtnUploadProjectFile(ui::button("bbtnUploadProjectFile", "Upload Project", this,
                                       &TfrmProjectManager::bbtnUploadProjectFileClick)) {
    DBGrid1->horizontalHeader()->setDefaultSectionSize(80);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    setLayout(
        ui::column({DBGrid1,
                    ui::row({bbtnUploadProjectFile, ui::stretch,
                             ui::button("bbtnSelect", "Select Project", this, &TfrmProjectManager::bbtnSelectClick)}),
                    ui::named<ui::StatusBar>("StatusBar1")}));
    resize(520, 380);
    connect(&session, &Session::rightsEnded, bbtnUploadProjectFile, &QWidget::hide);
}

void TfrmProjectManager::FormShow() {
    bbtnUploadProjectFile->setVisible(session_.isStaff());
    try {
        ADODataSetT_project.setRows(session_.TCCN.projects(session_.userCode));
    } catch (const AccountServer::Unreachable&) {
        return ui::ShowMessage(
            "Error. Cannot connect to the server for \"server project\" access.\rPlease check your security settings.");
    }
    DBGrid1->selectRow(0);
}

void TfrmProjectManager::bbtnSelectClick() {
    const int row = DBGrid1->currentIndex().row();
    const QString fileName = "Desktop_" + ADODataSetT_project.rows().at(row, "code").toString() + ".ttkgp";
    const QString title = ADODataSetT_project.rows().at(row, "projectname").toString();
    const ui::WaitCursor cursor;
    std::optional<QByteArray> content;
    try {
        if (row >= 0)
            content = withProgress(workspace_, "Select Project", "Downloading... " + title,
                                   [&](const auto& progress) { return session_.TCCN.download(fileName, progress); });
    } catch (const AccountServer::Unreachable&) {
    }
    if (!content) return ui::ShowMessage("failed download project file.");

    const os::Path folder = ui::toPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) / "qrngis";
    os::createFolders(folder);
    const os::Path file = os::resolve(folder / os::plainFileName(fileName.toStdString()));
    const auto removeIt = qScopeGuard([&] { QFile::remove(ui::toText(file)); });
    os::removeFile(file);
    os::writeFile(file, content->toStdString());
    openProject(workspace_, file);
    workspace_.SetStatusText(title + " on server.");
    close();
}

void TfrmProjectManager::bbtnUploadProjectFileClick() {
    const auto file = ui::chooseFileToOpen(
        {.title = "Select Upload Project file",
         .filter = "QRN Project file(*.gis,*.ttkgp,*.ttkproject)|*.gis;*.ttkgp;*.ttkproject|all files(*.*)|*.*",
         .name = "OpenDialogUploadProjectFile"});
    if (!file) return;
    const ui::WaitCursor cursor;
    bool uploaded = false;
    try {
        session_.requireStaff();
        uploaded = withProgress(workspace_, "Upload Project", "Uploading... " + ui::toText(file->filename()),
                                [&](const auto& progress) { return session_.TCCN.upload(*file, progress); });
    } catch (const AccountServer::Unreachable&) {
    }
    ui::ShowMessage(uploaded ? "OK" : "upload error\r" + ui::toText(*file));
}

}  // namespace qrngis
