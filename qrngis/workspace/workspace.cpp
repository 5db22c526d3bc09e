#include "qrngis/workspace/workspace.h"

#include <QTabWidget>

#include "mappack/widgets/legend.h"
#include "platform/ui/controls.h"
#include "platform/ui/status_bar.h"

namespace qrngis {

using mappack::Legend;

Workspace::Workspace(Settings& settings, QWidget& mainWindow)
    : settings_(settings),
      mainWindow_(mainWindow),
      GIS(ui::named<mappack::TGIS_ViewerWnd>("GIS", &mainWindow)),
      PageControlLegend(ui::named<QTabWidget>("PageControlLegend", &mainWindow)),
      GIS_ControlLegend(ui::named<Legend>("GIS_ControlLegend", map(), Legend::Mode::Layers)),
      GIS_ControlLegendGroup(ui::named<Legend>("GIS_ControlLegendGroup", map(), Legend::Mode::Groups)),
      stsBar(ui::named<ui::StatusBar>("stsBar", std::initializer_list<int>{10, 0, 24, -1})) {
    stsBar->setParent(&mainWindow);
    PageControlLegend->addTab(GIS_ControlLegend, "Layers");
    PageControlLegend->addTab(GIS_ControlLegendGroup, "Groups");
    for (Legend* legend : {GIS_ControlLegend, GIS_ControlLegendGroup})
        connect(legend, &Legend::legendClicked, this, &Workspace::legendClicked);
}

mappack::Layer* Workspace::currentLayer() const {
    return static_cast<Legend*>(PageControlLegend->currentWidget())->currentLayer();
}

mappack::TGIS_LayerVector* Workspace::currentVectorLayer() const {
    return dynamic_cast<mappack::TGIS_LayerVector*>(currentLayer());
}

QString Workspace::CurrentLegendLayerName() const { return currentLayer() ? currentLayer()->name() : QString(); }

bool Workspace::SelectLegendLayer(const QString& name) {
    mappack::Layer* layer = map().find(name);
    if (!layer) return false;
    GIS_ControlLegend->setCurrentLayer(layer);
    GIS_ControlLegendGroup->setCurrentLayer(layer);
    return true;
}

void Workspace::setToolMode(MapToolMode mode, mappack::TGIS_ViewerMode viewerMode) {
    environment().CURRENT_mode = mode;
    GIS->setMode(viewerMode);
}

void Workspace::SetStatusText(const QString& text, StatusPanel panel) { stsBar->setText(int(panel), text); }

void Workspace::keepAlive() const {
    // A BusyScope throws input away; without one it has to wait in the queue.
    isBusy() ? QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers) : ui::processPaintEvents();
}

}  // namespace qrngis
