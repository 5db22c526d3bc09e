#include "qrngis/geoselect/geoselect_tool.h"

#include <QPainter>

#include "common/utilities.h"
#include "platform/ui/dialogs.h"
#include "qrngis/geoselect/selection.h"
#include "qrngis/workspace/busy_scope.h"
#include "qrngis/workspace/rubber_band.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {

using namespace mappack;

namespace {

constexpr const char* areaLayer = "_GEOSELECT";
constexpr const char* copiesLayer = "_GEOSELECT_POLYGONS";
constexpr const char* noLayerWarning = "select layer before do it.";

}  // namespace

bool GeoSelectTool::isSelecting(MapToolMode mode) const {
    const TGIS_ViewerWnd& viewer = workspace_.viewer();
    return workspace_.environment().CURRENT_mode == mode && viewer.mode() == TGIS_ViewerMode::Select &&
           !viewer.isEmpty() && !viewer.isPainting();
}

Point GeoSelectTool::onMap(const Place& place) const {
    return CoordinateTransform(place.system, workspace_.map().coordinateSystem())(place.point);
}

void GeoSelectTool::GeoSelectMouseDown(Qt::MouseButton button, QPoint position) {
    if (button != Qt::LeftButton) return;
    const Point point = workspace_.viewer().screenToMap(position);
    if (isSelecting(MapToolMode::GEOSELECT_RADIUS1PT)) {
        selectSquare(point, common::DistanceToKm(choices.radius, choices.unit));
    } else if (isSelecting(MapToolMode::GEOSELECT_RADIUS2PT)) {
        OLDPOS1 = Place{point, workspace_.map().coordinateSystem()};
        OLDRADIUS = 0;
    } else if (isSelecting(MapToolMode::GEOSELECT_DELETEPOLYGONS)) {
        removeCopyAt(position);
    }
}

void GeoSelectTool::GeoSelectMouseMove(QPoint position) {
    if (!OLDPOS1 || !isSelecting(MapToolMode::GEOSELECT_RADIUS2PT)) return;
    OLDRADIUS = qRound(QLineF(workspace_.viewer().mapToScreen(onMap(*OLDPOS1)), position).length());
    workspace_.viewer().update();
}

void GeoSelectTool::GeoSelectMouseUp(Qt::MouseButton button, QPoint position) {
    if (button != Qt::LeftButton || !OLDPOS1) return;
    GeoSelectMouseMove(position);
    const Point centre = onMap(*std::exchange(OLDPOS1, std::nullopt));
    workspace_.viewer().update();
    if (isSelecting(MapToolMode::GEOSELECT_RADIUS2PT))
        GeoSelectShapes(circleAround(centre, OLDRADIUS / workspace_.viewer().zoom()));
}

void GeoSelectTool::GeoSelectPaint(QPainter& painter) const {
    if (!OLDPOS1 || workspace_.environment().CURRENT_mode != MapToolMode::GEOSELECT_RADIUS2PT) return;
    painter.setPen(rubberBandPen(1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(workspace_.viewer().mapToScreen(onMap(*OLDPOS1)), OLDRADIUS, OLDRADIUS);
}

void GeoSelectTool::SetRadiusFromDistance(Point centre, double kilometres) {
    RADIUS = radiusInMapUnits(workspace_.map().coordinateSystem(), centre, kilometres);
}

void GeoSelectTool::selectSquare(Point centre, double kilometres) {
    squareCentre_ = Place{centre, workspace_.map().coordinateSystem()};
    SetRadiusFromDistance(centre, kilometres);
    GeoSelectShapes(squareAround(centre, RADIUS));
}

void GeoSelectTool::updateRadius() {
    RadiusUpdateMode mode(workspace_);
    if (TGIS_LayerVector* area = workspace_.map().findVector(areaLayer)) area->clear();
    workspace_.map().remove(copiesLayer);
    emit cleared();
    if (squareCentre_)
        selectSquare(onMap(*squareCentre_), common::DistanceToKm(choices.radius, choices.unit));
    else if (!workspace_.currentVectorLayer())
        ui::ShowWarning(noLayerWarning);
    mode.finish();
}

void GeoSelectTool::GeoSelectShapes(const Geometry& area) {
    const TGIS_LayerVector* layer = workspace_.currentVectorLayer();
    if (!layer) return ui::ShowWarning(noLayerWarning);

    const BusyScope busy(workspace_);
    TGIS_LayerVector& shownArea = freshScratchLayer(workspace_, areaLayer);
    if (!area.isEmpty()) shownArea.addShape(area);
    TGIS_LayerVector& copies = EnsureGeoSelectPolygonLayer(workspace_, *layer, copiesLayer);
    copyShapesMeeting(copies, *layer, area, workspace_.map().coordinateSystem());
    emit selected(keyFieldOf(*layer), keysOf(copies));
    FillGeoSelectProfile(copies);
}

void GeoSelectTool::FillGeoSelectProfile(const TGIS_LayerVector& copies) {
    emit areaChanged(LayerAreaText(copies, choices.areaUnit));
    emit profileChanged(profileOf(copies));
}

void GeoSelectTool::removeCopyAt(QPoint position) {
    const std::vector<Shape> found =
        workspace_.map().locate(workspace_.viewer().screenToMap(position), workspace_.clickTolerance());
    if (found.empty()) return;
    TGIS_LayerVector* copies = workspace_.map().findVector(copiesLayer);
    const auto copy = std::ranges::find(found, copies, [](const Shape& shape) { return &shape.layer(); });
    if (copy != found.end()) {
        try {
            const QString key = copy->value(copyKeyField).toText();
            copies->deleteShape(copy->uid());
            emit keyRemoved(key);
        } catch (const std::exception&) {
            return ui::ShowMessage("failed delete.");
        }
    }
    if (copies)
        FillGeoSelectProfile(*copies);
    else
        emit cleared();
    emit recounted();
}

void GeoSelectTool::ClearGeoSelect() {
    ClearHighlights(workspace_);
    emit cleared();
}

RadiusUpdateMode::RadiusUpdateMode(Workspace& workspace)
    : workspace_(workspace), mode_(workspace.environment().CURRENT_mode), viewerMode_(workspace.viewer().mode()) {
    workspace.setToolMode(MapToolMode::GEOSELECT_RADIUS1PT_UPDATE);
}

void RadiusUpdateMode::finish() {
    mode_ = MapToolMode::GEOSELECT_RADIUS1PT;
    viewerMode_ = TGIS_ViewerMode::Select;
}

}  // namespace qrngis
