#pragma once

#include <QMainWindow>
#include <QTimer>

#include "qrngis/app/commands.h"
#include "qrngis/workspace/workspace.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QSlider;
class QSplitter;

namespace qrngis {

class QueryPanel;
class Session;
class TfrmSplash;

/// QRNGIS's main window: it lays out the workspace, creates every other window and connects them.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    /// The folder of `programFile` holds the settings, the data and the other programs.
    explicit TfrmMain(const os::Path& programFile);
    ~TfrmMain() override;

    /// The start-up, under the splash window; then the main window shows. A non-empty `fileToOpen` is opened a second
    /// later.
    void FormCreate(const QString& fileToOpen = {});

    Workspace& workspace() { return workspace_; }

signals:
    /// The user closed the window or chose Exit.
    void finished();
    void resized(QSize size);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // main_window.cpp
    void layOut();
    void whenChosen(QAction* command, const std::function<void()>& handler);
    void GISBusy(qint64 position, qint64 end);
    void FormDestroy();

    // start_up.cpp
    void announce(const QString& step);
    void applyMainSettings();
    void openStartProject();
    void tmrCreatedTimer();
    void CheckForUpdate();
    void SetUpdateMark(bool available);

    // main_commands.cpp
    void connectFileCommands();
    void connectOtherCommands();
    void OpenProjectDialog();
    void addLayers(bool fitFirstLayer);
    void saveProject(os::Path project);
    void closeMap();
    void startDatabaseTool();
    void startUpdater();

    // map_events.cpp
    void connectMap();
    void connectLegends();
    void GISMouseMove(Qt::KeyboardModifiers modifiers, QPoint position);
    void GISKeyDown(int key);
    void GISKeyUp(int key);
    void showViewerMode();
    void copyShapeExtent();

    // Each feature's windows are created and connected in a file of its own.

    // query_wiring.cpp
    void addQuery();
    void closeQueryPanel();

    // geoselect_wiring.cpp
    void addGeoSelect();

    // overlay_wiring.cpp
    void addOverlay();

    // geocoding_wiring.cpp
    void addGeocoding();

    // account_wiring.cpp
    void addAccounts();
    void contactAccountServer();
    Session* session_ = nullptr;

    os::Path programFile_;
    Settings settings_;
    Workspace workspace_;
    Commands commands_;
    MainSettings mainSettings_{.panelLeftBarWidth = 230, .height = 760, .width = 1200};

    QSplitter* SplitterLeft = nullptr;
    QSplitter* SplitterQuery = nullptr;
    QueryPanel* PanelQueryGrid = nullptr;
    QWidget* PanelLeftBar = nullptr;
    QGroupBox* gboxLegend = nullptr;
    QSlider* AdvTrackBarGUIScale = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLineEdit* AdvEditAddress = nullptr;
    QCheckBox* ckAddResultFindAddres = nullptr;
    QComboBox* cmbScale = nullptr;

    std::unique_ptr<TfrmSplash> splash_;  ///< Only during the start-up.
    QTimer tmrCreated;
    QString fileToOpen_;
    bool updateAvailable_ = false;
    /// That of the start project, and so of the view that is kept for the next start.
    mappack::CoordinateSystem startSystem_;
    std::optional<mappack::TGIS_ViewerMode> CURR_GISMODE;  ///< The mode to return to while Shift pans.
};

}  // namespace qrngis
