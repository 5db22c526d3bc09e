#include <QClipboard>
#include <QMenu>
#include <QSlider>

#include "mappack/widgets/dialogs.h"
#include "mappack/widgets/legend.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "qrngis/app/main_window.h"
#include "qrngis/workspace/geodesy.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {

using mappack::TGIS_ViewerMode;
using mappack::TGIS_ViewerWnd;

namespace {

double zoomFactor(const QString& text, double fallback) {
    const double factor = text.toDouble();
    return factor > 0 && std::isfinite(factor) ? factor : fallback;
}

}  // namespace

void TfrmMain::connectMap() {
    TGIS_ViewerWnd* GIS = &workspace_.viewer();
    ui::on(GIS, &TGIS_ViewerWnd::mouseMove, this, &TfrmMain::GISMouseMove);
    ui::on(GIS, &TGIS_ViewerWnd::wheelDown, this,
           [=, this](QPoint at) { GIS->zoomBy(zoomFactor(settings_.options.zoomIn, 1.1), at); });
    ui::on(GIS, &TGIS_ViewerWnd::wheelUp, this,
           [=, this](QPoint at) { GIS->zoomBy(zoomFactor(settings_.options.zoomOut, 0.9), at); });
    connect(GIS, &TGIS_ViewerWnd::keyDown, this, &TfrmMain::GISKeyDown);
    connect(GIS, &TGIS_ViewerWnd::keyUp, this, &TfrmMain::GISKeyUp);
    connect(GIS, &TGIS_ViewerWnd::modeChanged, this, &TfrmMain::showViewerMode);
    connect(GIS, &TGIS_ViewerWnd::contextPopup, this, [=, this](QPoint at) {
        if (GIS->mode() == TGIS_ViewerMode::Select) commands_.PopupMenuGIS->popup(at);
    });
    ui::on(cmbScale, &QComboBox::currentTextChanged, GIS, &TGIS_ViewerWnd::setScaleAsText);

    whenChosen(commands_.fullExtent, [=] { GIS->fullExtent(); });
    whenChosen(commands_.fitMap, [=] {
        const mappack::CoordinateTransform toMap(mappack::CoordinateSystem::fromEpsg(3857),
                                                 GIS->map().coordinateSystem());
        GIS->setVisibleExtent(toMap(homeExtent));
    });
    whenChosen(commands_.zoom, [=] { GIS->setMode(TGIS_ViewerMode::Zoom); });
    whenChosen(commands_.pan, [=] { GIS->setMode(TGIS_ViewerMode::Drag); });
    whenChosen(commands_.select, [this] {
        workspace_.setToolMode(MapToolMode::SINGLE_SELECT);
        ClearHighlights(workspace_);
    });
    for (QAction* mode : {commands_.zoom, commands_.pan, commands_.select})
        connect(mode, &QAction::triggered, this, &TfrmMain::showViewerMode);
    showViewerMode();

    whenChosen(commands_.coordinateSystem, [=, this] {
        if (const auto system = mappack::chooseCoordinateSystem(GIS->map().coordinateSystem(), this))
            GIS->map().setCoordinateSystem(*system);
    });
    whenChosen(commands_.copyShapeExtent, [this] { copyShapeExtent(); });
}

void TfrmMain::connectLegends() {
    for (mappack::Legend* legend : {&workspace_.legend(), &workspace_.groupLegend()}) {
        legend->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(legend, &QWidget::customContextMenuRequested, this,
                [this] { commands_.PopupMenuLegend->popup(QCursor::pos()); });
        connect(AdvTrackBarGUIScale, &QSlider::valueChanged, legend,
                [legend](int position) { legend->setGuiScale(position / 10.0); });
    }
    connect(AdvTrackBarGUIScale, &QSlider::valueChanged, this,
            [this](int position) { settings_.environment.guisale_val = position; });

    whenChosen(commands_.unselectLayer, [this] { workspace_.legend().setCurrentLayer(nullptr); });
    whenChosen(commands_.layerEditor, [this] {
        mappack::Layer* layer = workspace_.legend().currentLayer();
        if (!layer) return ui::ShowMessage("select layer on the legend");
        try {
            mappack::editLayerProperties(*layer, this);
        } catch (const std::exception&) {
            ui::ShowMessage("failed open layer property");
        }
    });
}

void TfrmMain::GISMouseMove(Qt::KeyboardModifiers modifiers, QPoint position) {
    TGIS_ViewerWnd& GIS = workspace_.viewer();
    if (GIS.isEmpty()) return;
    const LatLon place = MapPointToLatLon(GIS.map().coordinateSystem(), GIS.screenToMap(position));
    const bool onEarth = std::isfinite(place.latitude + place.longitude);
    workspace_.SetStatusText(onEarth ? QString::asprintf(" %.6f | %.6f", place.latitude, place.longitude) : "",
                             StatusPanel::Position);
    emit workspace_.mapMouseMove(modifiers, position);
    if (modifiers & Qt::ShiftModifier) GIS.setFocus();
}

void TfrmMain::GISKeyDown(int key) {
    TGIS_ViewerWnd& GIS = workspace_.viewer();
    if (key != Qt::Key_Shift || GIS.mode() == TGIS_ViewerMode::Drag) return;
    CURR_GISMODE = GIS.mode();
    GIS.setMode(TGIS_ViewerMode::Drag);
}

void TfrmMain::GISKeyUp(int key) {
    if (key == Qt::Key_Shift && CURR_GISMODE) workspace_.viewer().setMode(*std::exchange(CURR_GISMODE, std::nullopt));
}

void TfrmMain::showViewerMode() {
    const TGIS_ViewerMode mode = workspace_.viewer().mode();
    commands_.zoom->setChecked(mode == TGIS_ViewerMode::Zoom);
    commands_.pan->setChecked(mode == TGIS_ViewerMode::Drag);
    commands_.select->setChecked(mode == TGIS_ViewerMode::Select);
}

void TfrmMain::copyShapeExtent() {
    const mappack::Shape& shape = settings_.environment.CURRENT_element;
    const mappack::Extent extent = shape ? shape.extent() : mappack::Extent();
    if (extent.isEmpty()) return ui::ShowMessage("failed. select polygon shape correctly.");
    QApplication::clipboard()->setText(QString::asprintf("xmax=%.3f,xmin=%.3f,ymax=%.3f,ymin=%.3f", extent.xmax,
                                                         extent.xmin, extent.ymax, extent.ymin));
    ui::ShowMessage("Copied to clipboard.");
}

}  // namespace qrngis
