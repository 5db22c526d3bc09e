#include <QScreen>
#include <QSplitter>

#include "common/utilities.h"
#include "common/version_strings.h"
#include "platform/ui/application.h"
#include "platform/ui/show_at_once.h"
#include "platform/ui/text.h"
#include "qrngis/app/main_window.h"
#include "qrngis/app/splash_window.h"
#include "qrngis/app/update_check.h"
#include "qrngis/workspace/open_files.h"

namespace qrngis {
namespace {

/// `size`, or less where the status bar would lie below the screen. With no display there is no edge to keep to.
QSize fittedTo(const QScreen& screen, QSize size) {
    constexpr QSize frame(8, 40);
    return QGuiApplication::platformName() == "offscreen" ? size : size.boundedTo(screen.availableSize() - frame);
}

}  // namespace

void TfrmMain::FormCreate(const QString& fileToOpen) {
    const QString version = common::GetExeVersionString(common::VersionKey::FileVersion);
    splash_ = std::make_unique<TfrmSplash>();
    splash_->lblVersion->setText("Ver." + version);
    ui::showAtOnce(*splash_);
    setWindowTitle("QRNGIS Version " + version);
    announce("Initialize....");

    announce("Check Connecting Internet....");
    if (common::IsInternetConnected()) ui::guarded([this] { contactAccountServer(); });
    applyMainSettings();

    announce("Reading meta file....");
    setAcceptDrops(true);
    fileToOpen_ = fileToOpen;
    tmrCreated.setSingleShot(true);
    ui::on(&tmrCreated, &QTimer::timeout, this, &TfrmMain::tmrCreatedTimer);
    if (!fileToOpen.isEmpty()) tmrCreated.start(1000);

    announce("OK!");
    ui::guarded([this] { openStartProject(); });
    workspace_.SelectLegendLayer(settings_.environment.CURR_LAYERNAME);
    if (const mappack::Extent& stored = settings_.environment.CURR_VIEWEXTENT;
        stored.xmin != 0 && !workspace_.map().isEmpty())
        workspace_.viewer().setVisibleExtent(stored);

    for (QWidget* widget : findChildren<QWidget*>()) widget->setToolTipDuration(30000);
    show();
    splash_.reset();
}

void TfrmMain::announce(const QString& step) {
    splash_->lblSystemMessage->setText(step);
    ui::processPaintEvents();
}

void TfrmMain::applyMainSettings() {
    resize(fittedTo(*screen(), {mainSettings_.width, mainSettings_.height}));
    SplitterLeft->setSizes({mainSettings_.panelLeftBarWidth, width() - mainSettings_.panelLeftBarWidth});
    AdvTrackBarGUIScale->setValue(settings_.environment.guisale_val);
}

void TfrmMain::openStartProject() {
    const os::Path project = settings_.MainProjectPath();
    if (project.empty()) return;
    announce("Reading main project....");
    openProject(workspace_, project);
    startSystem_ = workspace_.map().coordinateSystem();
    const bool isGis = os::equalsIgnoringCase(project.extension().native(), ".gis");
    workspace_.SetStatusText(isGis ? ui::toText(project) : settings_.environment.gisproject);
}

void TfrmMain::tmrCreatedTimer() {
    // Timers also fire in the middle of other work, whose layers a project would close.
    if (splash_ || workspace_.isBusy() || workspace_.viewer().isPainting() || QApplication::activeModalWidget())
        return tmrCreated.start(100);
    OpenLayerFile(workspace_, ui::toPath(fileToOpen_));
}

void TfrmMain::CheckForUpdate() {
    const QString address = common::GetFileVersionString(programFile_, common::VersionKey::InternalName);
    // The same test as the one before the updater is started, so that a mark always leads to it.
    if (!address.isEmpty() && exists(settings_.programFolder() / "_Updater"))
        SetUpdateMark(IsServerFileNewer(QUrl(address), programFile_));
}

void TfrmMain::SetUpdateMark(bool available) {
    updateAvailable_ = available;
    workspace_.SetStatusText(available ? "Update!" : "", StatusPanel::Busy);
    workspace_.SetStatusText(available ? "double click here!" : "");
}

}  // namespace qrngis
