#include "common/utilities.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "qrngis/app/main_window.h"
#include "qrngis/geoselect/geoselect_window.h"
#include "qrngis/geoselect/site_analysis_window.h"
#include "qrngis/maptools/measure_tool.h"
#include "qrngis/maptools/shape_editor_window.h"
#include "qrngis/maptools/shape_selection.h"
#include "qrngis/query/map_tip.h"

namespace qrngis {
namespace {

using mappack::TGIS_ViewerWnd;

/// Owns the map tools and passes every event of the map to each of them; a tool acts only in its own mode. The order
/// matters where a click changes the mode.
class MapTools : public QObject {
public:
    explicit MapTools(Workspace& workspace)
        : QObject(&workspace.mainWindow()),
          geoSelect(workspace),
          measure(workspace),
          drawing(workspace),
          frmShapeEditor(new TfrmShapeEditor(workspace, drawing)),
          workspace_(workspace) {
        TGIS_ViewerWnd* GIS = &workspace.viewer();
        ui::on(GIS, &TGIS_ViewerWnd::mouseDown, this, &MapTools::GISMouseDown);
        ui::on(&workspace, &Workspace::mapMouseMove, this, &MapTools::GISMouseMove);
        ui::on(GIS, &TGIS_ViewerWnd::mouseUp, this, &MapTools::GISMouseUp);
        connect(GIS, &TGIS_ViewerWnd::paintExtra, this, &MapTools::GISPaintExtraEvent);
    }

    GeoSelectTool geoSelect;
    MeasureTool measure;
    DrawingTool drawing;
    TfrmShapeEditor* const frmShapeEditor;

private:
    void GISMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint position) {
        SelectShapeAtClick(workspace_, button, position, frmShapeEditor->isVisible());
        geoSelect.GeoSelectMouseDown(button, position);
        drawing.CreatePointClick(button, position);
        drawing.CreatePointFinish(button);
        drawing.CreateLineClick(button, position);
        drawing.CreateLineFinish(button);
        drawing.CreatePolygonClick(button, position);
        drawing.CreatePolygonFinish(button);
        measure.MeasureMouseDown(button, position);
        measure.MeasureFinish(button);
    }

    void GISMouseMove(Qt::KeyboardModifiers, QPoint position) {
        geoSelect.GeoSelectMouseMove(position);
        drawing.CreateLineMouseMove(position);
        drawing.CreatePolygonMouseMove(position);
        ShowMapTip(workspace_, position);
        measure.MeasureMouseMove(position);
    }

    void GISMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint position) {
        geoSelect.GeoSelectMouseUp(button, position);
    }

    void GISPaintExtraEvent(QPainter& painter) const {
        geoSelect.GeoSelectPaint(painter);
        drawing.CreateLinePaint(painter);
        drawing.CreatePolygonPaint(painter);
        measure.MeasurePaint(painter);
    }

    Workspace& workspace_;
};

}  // namespace

void TfrmMain::addGeoSelect() {
    auto* tools = new MapTools(workspace_);
    auto* frmGeoSelect = new TfrmGeoSelect(workspace_, tools->geoSelect);
    auto* frmGEOAPI = new TfrmGEOAPI(workspace_, tools->geoSelect);

    ui::on(frmGeoSelect, &TfrmGeoSelect::measureWanted, &tools->measure, &MeasureTool::start);
    connect(&tools->measure, &MeasureTool::statusChanged, frmGeoSelect, &TfrmGeoSelect::SetGeoSelectStatus);
    connect(tools->frmShapeEditor, &TfrmShapeEditor::exportWanted, commands_.exportLayer, &QAction::trigger);

    const auto presentOnLayer = [this](ui::Form* form) {
        workspace_.currentLayer() ? form->present() : ui::ShowMessage("select layer.");
    };
    whenChosen(commands_.geoSelect, [=] { presentOnLayer(frmGeoSelect); });
    whenChosen(commands_.siteAnalysis, [=] { presentOnLayer(frmGEOAPI); });
    whenChosen(commands_.addShapes, [=, this] {
        tools->frmShapeEditor->present();
        common::PlaceFormBesideMain(*tools->frmShapeEditor, *this, "右上");
    });
}

}  // namespace qrngis
