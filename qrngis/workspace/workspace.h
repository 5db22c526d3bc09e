#pragma once

#include <QObject>

#include "mappack/widgets/viewer.h"
#include "qrngis/settings/settings.h"

class QTabWidget;

namespace mappack {
class Legend;
}
namespace ui {
class StatusBar;
}

namespace qrngis {

/// The panels of the main window's status bar.
enum class StatusPanel { Busy, Message, Position, Count };

/// What the features share: the map with its legends, the main status bar and the settings. The main window lays
/// out its widgets and owns them; it outlives every feature's windows.
class Workspace : public QObject {
    Q_OBJECT

public:
    /// The widgets are made as children of `mainWindow`.
    Workspace(Settings& settings, QWidget& mainWindow);

    Settings& settings() const { return settings_; }
    T_environment& environment() const { return settings_.environment; }

    /// To own a window, or to place one beside it.
    QWidget& mainWindow() const { return mainWindow_; }
    mappack::TGIS_ViewerWnd& viewer() const { return *GIS; }
    mappack::MapDocument& map() const { return GIS->map(); }
    QTabWidget& legendPages() const { return *PageControlLegend; }
    /// The legend of the page "Layers".
    mappack::Legend& legend() const { return *GIS_ControlLegend; }
    mappack::Legend& groupLegend() const { return *GIS_ControlLegendGroup; }
    ui::StatusBar& statusBar() const { return *stsBar; }

    /// The layer selected in the legend of the active page; null when there is none.
    mappack::Layer* currentLayer() const;
    /// Null also when the current layer is no vector layer.
    mappack::TGIS_LayerVector* currentVectorLayer() const;
    QString CurrentLegendLayerName() const;
    /// Makes both legends select the layer of that name, in any case. False, and no change, when there is none.
    bool SelectLegendLayer(const QString& name);

    void setToolMode(MapToolMode mode, mappack::TGIS_ViewerMode viewerMode = mappack::TGIS_ViewerMode::Select);
    /// Five screen pixels in map units: how near a click must come to a shape.
    double clickTolerance() const { return 5 / GIS->zoom(); }

    void SetStatusText(const QString& text, StatusPanel panel = StatusPanel::Message);

    /// Whether a BusyScope is alive.
    bool isBusy() const { return busyScopes_ > 0; }
    /// Lets the windows repaint in the middle of long work. No click or key starts a command meanwhile.
    void keepAlive() const;

signals:
    /// A left click in either legend.
    void legendClicked();
    /// The mouse moved over a map that has layers.
    void mapMouseMove(Qt::KeyboardModifiers modifiers, QPoint position);
    /// A selecting click hit some shape while the shape editor was closed.
    void profileWanted();
    /// A selecting click picked `shape` of the current layer.
    void shapePicked(const mappack::Shape& shape);

private:
    friend class BusyScope;

    Settings& settings_;
    QWidget& mainWindow_;
    mappack::TGIS_ViewerWnd* GIS;
    QTabWidget* PageControlLegend;
    mappack::Legend* GIS_ControlLegend;
    mappack::Legend* GIS_ControlLegendGroup;
    ui::StatusBar* stsBar;
    int busyScopes_ = 0;
};

}  // namespace qrngis
