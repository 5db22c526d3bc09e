#include "common/start_program.h"
#include "mappack/widgets/dialogs.h"
#include "platform/os/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text.h"
#include "qrngis/app/main_window.h"
#include "qrngis/app/settings_window.h"
#include "qrngis/workspace/busy_scope.h"
#include "qrngis/workspace/open_files.h"

namespace qrngis {

void TfrmMain::connectFileCommands() {
    whenChosen(commands_.open, [this] { OpenProjectDialog(); });
    whenChosen(commands_.openGeoDatabase, [this] {
        if (const auto folder = ui::chooseFolder("Select GeoDataBase", "c:\\"))
            OpenFileGeodatabase(workspace_, *folder);
    });
    whenChosen(commands_.saveProject, [this] {
        const os::Path project = ui::toPath(workspace_.map().projectPath());
        const bool isTemplate = os::equalsIgnoringCase(project.stem().native(), "zevizur");
        if (isTemplate) ui::ShowMessage("You need to change project filename.");
        saveProject(isTemplate ? os::Path() : project);
    });
    whenChosen(commands_.saveProjectAs, [this] { saveProject({}); });
    whenChosen(commands_.close, [this] { closeMap(); });
    whenChosen(commands_.closeAllLayers, [this] {
        AdvEditAddress->clear();
        ckAddResultFindAddres->setChecked(false);
        closeMap();
    });
    whenChosen(commands_.addLayer, [this] { addLayers(false); });
    whenChosen(commands_.addLayersButton, [this] { addLayers(true); });
    whenChosen(commands_.removeLayer, [this] {
        if (!workspace_.map().remove(workspace_.CurrentLegendLayerName()))
            ui::ShowMessage("select remove layer from Legend.");
    });
    whenChosen(commands_.saveLayers, [this] {
        const BusyScope busy(workspace_);
        workspace_.map().saveAll();
    });
    whenChosen(commands_.print, [this] { mappack::showPrintPreview(workspace_.viewer()); });
    whenChosen(commands_.exit, [this] { emit finished(); });
}

void TfrmMain::connectOtherCommands() {
    auto* frmSettings = new TfrmSettings(workspace_);
    ui::on(this, &TfrmMain::resized, frmSettings, &TfrmSettings::showFormSize);
    whenChosen(commands_.setOptions, [=] { frmSettings->present(); });

    whenChosen(commands_.dbTools, [this] { startDatabaseTool(); });
    ui::on(&workspace_.statusBar(), &ui::StatusBar::doubleClicked, this, &TfrmMain::startUpdater);

    const std::pair<QAction*, const char*> helpPages[] = {
        {commands_.helpContents, "/"},
        {commands_.helpOnTheWeb, "/qrn/guide/index.html?welcome.htm"},
        {commands_.helpGlossary, "/qrn/guide/index.html?glossary.htm"},
        {commands_.helpAbout, "/qrngis_desktop_guide/guide/index.html"},
    };
    for (const auto& [command, page] : helpPages)
        whenChosen(command,
                   [this, page = page] { openSitePage(settings_.deployment.publisherSite, "PublisherSite", page); });
}

void TfrmMain::OpenProjectDialog() {
    const auto project =
        ui::chooseFileToOpen({.filter = "GIS Project|*.gis|all files|*.*", .name = "OpenDialogProject"});
    if (!project) return;
    openProject(workspace_, *project);
    workspace_.SetStatusText(ui::toText(*project));
}

void TfrmMain::addLayers(bool fitFirstLayer) {
    const QString filter =
        "support layer file.|*.shp;*.ttkls;*.ttkwp;*.sqlite|shape file(*.shp)|*.shp|sql layer(*.sqlite)|*.sqlite|all "
        "files(*.*)|*.*";
    for (const os::Path& file : ui::chooseFilesToOpen({.filter = filter, .name = "OpenDialogLayer"})) {
        OpenLayerFile(workspace_, file);
        if (fitFirstLayer && workspace_.map().layers().size() == 1) workspace_.viewer().fullExtent();
    }
}

/// Asks for a name when `project` is empty.
void TfrmMain::saveProject(os::Path project) {
    if (project.empty()) {
        const auto chosen = ui::chooseFileToSave({.filter = "GIS Project(*.gis)|*.gis|all files(*.*)|*.*",
                                                  .defaultExtension = "gis",
                                                  .name = "SaveDialogProject"});
        if (!chosen) return;
        project = *chosen;
    }
    // The extension is always ".gis", so the file that is written may be another than the user knows of.
    const os::Path target = os::companion(project, ".gis");
    if (exists(target) && !os::sameFile(target, project) &&
        !ui::Confirm(ui::toText(target) + " already exists.\rDo you want to replace it?"))
        return;
    workspace_.viewer().saveProject(ui::toText(target));
    ui::ShowMessage("Saved.");
}

void TfrmMain::closeMap() {
    workspace_.map().close();
    closeQueryPanel();
}

void TfrmMain::startDatabaseTool() {
    const os::Path tool = settings_.programFolder() / "Norvane";
    if (!exists(tool)) return ui::ShowMessage("could not open " + ui::toText(tool));
    common::StartOrActivateProgram(tool, {}, "Velquist Norvane");
}

void TfrmMain::startUpdater() {
    if (workspace_.statusBar().text(int(StatusPanel::Busy)) != "Update!") return;
    const os::Path updater = settings_.programFolder() / "_Updater";
    if (!exists(updater)) return ui::ShowMessage("there is no _Updater.exe\rdownload it from our website.");
    if (os::desktop().isRemoteSession())
        return ui::ShowMessage(
            "You can not do AutoUpdate from remote connect pc\r（You can directly download and unzip it)");
    common::StartOrActivateProgram(updater, {programFile_}, "qrngis");
}

}  // namespace qrngis
