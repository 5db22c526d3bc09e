#include "qrngis/app/main_window.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSplitter>

#include "platform/ui/controls.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text.h"
#include "qrngis/app/splash_window.h"
#include "qrngis/workspace/open_files.h"

namespace qrngis {

TfrmMain::TfrmMain(const os::Path& programFile)
    : programFile_(programFile), settings_(programFile.parent_path()), workspace_(settings_, *this), commands_(*this) {
    setObjectName("TfrmMain");
    setWindowTitle("QRNGIS");
    QApplication::setWindowIcon(QIcon(":/qrngis/app/resources/qrngis.svg"));
    layOut();
    connect(&workspace_.viewer(), &mappack::TGIS_ViewerWnd::busy, this, &TfrmMain::GISBusy);
    connectFileCommands();
    connectOtherCommands();
    connectMap();
    connectLegends();
    mainSettings_ = settings_.LoadMainSettings().value_or(mainSettings_);

    addQuery();
    addGeoSelect();
    addOverlay();
    addGeocoding();
    addAccounts();
}

TfrmMain::~TfrmMain() {
    ui::guarded([this] { FormDestroy(); });
    // Qt would delete them only after the workspace and the settings, which they use.
    while (auto* window = findChild<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) delete window;
    delete takeCentralWidget();
}

void TfrmMain::layOut() {
    AdvTrackBarGUIScale = ui::named<QSlider>("AdvTrackBarGUIScale", Qt::Horizontal);
    AdvTrackBarGUIScale->setRange(5, 30);
    AdvTrackBarGUIScale->setValue(10);
    AdvTrackBarGUIScale->setToolTip("Size of the legend");
    ProgressBar1 = ui::named<QProgressBar>("ProgressBar1");
    gboxLegend = ui::group("", ui::column({AdvTrackBarGUIScale, {&workspace_.legendPages(), 1}, ProgressBar1}));
    gboxLegend->setObjectName("gboxLegend");
    gboxLegend->setFlat(true);
    gboxLegend->layout()->setContentsMargins(4, 4, 0, 0);
    ProgressBar1->hide();
    PanelLeftBar = ui::panel(ui::column({gboxLegend}));
    PanelLeftBar->setObjectName("PanelLeftBar");

    AdvEditAddress = ui::named<QLineEdit>("AdvEditAddress");
    AdvEditAddress->setPlaceholderText("Search for location or address");
    ckAddResultFindAddres = ui::named<QCheckBox>("ckAddResultFindAddres", "Add");
    cmbScale = ui::named<QComboBox>("cmbScale");
    cmbScale->addItems({"1:10000", "1:25000", "1:50000", "1:75000", "1:100000"});
    cmbScale->setCurrentText("1:50000");
    cmbScale->hide();
    QLayout* addressBar = ui::row({{AdvEditAddress, 1}, ckAddResultFindAddres, cmbScale});
    addressBar->setContentsMargins(0, 4, 6, 0);

    // However small the window, the query panel leaves a map that can still be clicked and panned.
    workspace_.viewer().setMinimumHeight(8 * fontMetrics().height());
    SplitterQuery = ui::named<QSplitter>("SplitterQuery", Qt::Vertical);
    SplitterQuery->addWidget(ui::panel(ui::column({addressBar, {&workspace_.viewer(), 1}})));
    SplitterQuery->setStretchFactor(0, 1);
    SplitterQuery->setChildrenCollapsible(false);

    SplitterLeft = ui::named<QSplitter>("SplitterLeft");
    SplitterLeft->addWidget(PanelLeftBar);
    SplitterLeft->addWidget(SplitterQuery);
    SplitterLeft->setStretchFactor(1, 1);
    SplitterLeft->setChildrenCollapsible(false);
    setCentralWidget(SplitterLeft);
    setStatusBar(&workspace_.statusBar());
    workspace_.viewer().setFocus();
}

void TfrmMain::whenChosen(QAction* command, const std::function<void()>& handler) {
    ui::on(command, &QAction::triggered, this, [this, handler] {
        if (!workspace_.isBusy()) handler();
    });
}

void TfrmMain::GISBusy(qint64 position, qint64 end) {
    const int percent = end > 0 ? int(position * 100 / end) : 0;
    if (splash_) {
        if (end > 0) splash_->ProgressBar1->setValue(percent);
    } else {
        ProgressBar1->setValue(percent);
        ProgressBar1->setVisible(end > 0);
        const char* idleText = updateAvailable_ ? "Update!" : "";
        workspace_.SetStatusText(end > 0 ? QString::asprintf("Busy %d%%", percent) : idleText, StatusPanel::Busy);
    }
    if (end > 0) workspace_.keepAlive();
}

void TfrmMain::closeEvent(QCloseEvent*) {
    closeQueryPanel();
    emit finished();
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    emit resized(size());
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    std::vector<os::Path> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(ui::toPath(url.toLocalFile()));
    // Never a move, after which a file manager would delete the files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    openDroppedFiles(workspace_, paths);
}

void TfrmMain::FormDestroy() {
    if (!workspace_.map().isEmpty()) {
        const mappack::CoordinateTransform toStart(workspace_.map().coordinateSystem(), startSystem_);
        if (const auto view = toStart(workspace_.viewer().visibleExtent()); !view.isEmpty())
            settings_.environment.CURR_VIEWEXTENT = view;
    }
    workspace_.map().remove("_wb");
    for (const char* name : {"_wb.sqlite", "_wb.ttkls"}) {
        std::error_code ignored;
        std::filesystem::remove(settings_.programFolder() / name, ignored);
    }
    mainSettings_.panelLeftBarWidth = PanelLeftBar->width();
    mainSettings_.groupBoxLegendHeight = gboxLegend->height();
    mainSettings_.width = width();
    mainSettings_.height = height();
    settings_.SaveMainSettings(mainSettings_);
}

}  // namespace qrngis
