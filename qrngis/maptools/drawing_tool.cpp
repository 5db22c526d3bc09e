#include "qrngis/maptools/drawing_tool.h"

#include "platform/ui/dialogs.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {

using namespace mappack;

DrawingTool::DrawingTool(Workspace& workspace)
    : workspace_(workspace),
      line_{.mode = MapToolMode::CREATE_NEWELEMENT_LINE,
            .sketch = {workspace, "_linetmp"},
            .save = SaveNewLine,
            .fewestVertices = 2,
            .started = "Add Shape Line > left click to add 1st point.",
            .afterFirstVertex = "Add Shape Line > left click to add or right click to finish",
            .nextVertexFormat = "Add Shape Line > left click to point %d (right click to finish)",
            .fullText = "Add Shape Line > no more than 1000 points. right click to finish.",
            .doneFormat = "Add Shape Line > done > %d points.",
            .tooFew = "Add Shape Line > needs 2 different points (left click more)",
            .failure = "failed during save layer\r"},
      polygon_{.mode = MapToolMode::CREATE_NEWELEMENT_POLYGON,
               .sketch = {workspace, "_polygontmp"},
               .save = SaveNewPolygon,
               .fewestVertices = 3,
               .started = "Add Shape Polygon > left click to add 1st point.",
               .afterFirstVertex = "Add Shape Polygon > left click to point 2.",
               .nextVertexFormat = "Add Shape Polygon > left click to point %d (right click to finish)",
               .fullText = "Add Shape Polygon > no more than 1000 points. right click to finish.",
               .doneFormat = "Add Shape Polygon > done > points : %d.",
               .tooFew = "Add Shape Polygon > needs 3 different points (left click more)",
               .failure = "failed to create layer.\r"} {}

bool DrawingTool::isIn(MapToolMode mode) const {
    return workspace_.environment().CURRENT_mode == mode && !workspace_.viewer().isEmpty();
}

bool DrawingTool::isEditingIn(MapToolMode mode) const {
    return isIn(mode) && workspace_.viewer().mode() == TGIS_ViewerMode::Edit;
}

bool DrawingTool::isNavigating() const {
    const TGIS_ViewerMode mode = workspace_.viewer().mode();
    return mode == TGIS_ViewerMode::Drag || mode == TGIS_ViewerMode::Zoom;
}

void DrawingTool::start(ShapeType type) {
    line_.sketch.take();
    polygon_.sketch.take();
    if (type != ShapeType::Point) return start(type == ShapeType::Arc ? line_ : polygon_);
    workspace_.setToolMode(MapToolMode::CREATE_NEWELEMENT_POINT, TGIS_ViewerMode::Edit);
    emit statusChanged("Add Shape Point > left click to add point.(right click to finish)");
}

void DrawingTool::start(Outline& outline) {
    freshScratchLayer(workspace_, outline.sketch.layerName());
    workspace_.setToolMode(outline.mode, TGIS_ViewerMode::Edit);
    emit statusChanged(outline.started);
}

void DrawingTool::removeScratchLayers() {
    for (const Outline* outline : {&line_, &polygon_}) workspace_.map().remove(outline->sketch.layerName());
}

void DrawingTool::CreatePointClick(Qt::MouseButton button, QPoint position) {
    if (!isIn(MapToolMode::CREATE_NEWELEMENT_POINT)) return;
    const QString layerName = workspace_.CurrentLegendLayerName();
    if (layerName.isEmpty()) return emit statusChanged("Add Shape Point > select current layer.");
    if (button != Qt::LeftButton || workspace_.viewer().mode() != TGIS_ViewerMode::Edit) return;
    try {
        CreatePoint(workspace_.map(), layerName, attribute, workspace_.viewer().screenToMap(position));
    } catch (const std::exception&) {
        ui::ShowMessage("failed get layer.\r" + layerName);
    }
}

void DrawingTool::CreatePointFinish(Qt::MouseButton button) {
    if (button != Qt::RightButton || !isIn(MapToolMode::CREATE_NEWELEMENT_POINT)) return;
    const bool editing = workspace_.viewer().mode() == TGIS_ViewerMode::Edit;
    if (editing || isNavigating()) workspace_.setToolMode(MapToolMode::SINGLE_SELECT);
    if (editing) emit statusChanged("Add point shape done.");
}

void DrawingTool::addVertex(Outline& outline, Qt::MouseButton button, QPoint position) {
    if (button != Qt::LeftButton || !isEditingIn(outline.mode)) return;
    if (!outline.sketch.add(position))
        emit statusChanged(outline.fullText);
    else if (outline.sketch.count() == 1)
        emit statusChanged(outline.afterFirstVertex);
    else
        emit statusChanged(QString::asprintf(outline.nextVertexFormat, outline.sketch.count() + 1));
}

void DrawingTool::finish(Outline& outline, Qt::MouseButton button) {
    if (button != Qt::RightButton || !isIn(outline.mode)) return;
    if (isNavigating()) return workspace_.viewer().setMode(TGIS_ViewerMode::Edit);
    if (!isEditingIn(outline.mode) || outline.sketch.count() == 0) return;
    if (outline.sketch.distinctCount() < outline.fewestVertices) return emit statusChanged(outline.tooFew);

    const std::vector<Point> vertices = outline.sketch.take();
    const QString layerName = workspace_.CurrentLegendLayerName();
    try {
        outline.save(workspace_.map(), layerName, attribute, vertices);
        emit statusChanged(QString::asprintf(outline.doneFormat, int(vertices.size())));
    } catch (const std::exception&) {
        ui::ShowMessage(outline.failure + layerName);
        emit statusChanged("aborted.");
    }
}

void DrawingTool::followMouse(Outline& outline, QPoint position) {
    if (isEditingIn(outline.mode)) outline.sketch.followMouse(position);
}

void DrawingTool::paint(const Outline& outline, QPainter& painter) const {
    if (isEditingIn(outline.mode)) outline.sketch.paintRubberBand(painter, 1);
}

}  // namespace qrngis
