#include "qrngis/maptools/measure_tool.h"

#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {

using namespace mappack;

namespace {

constexpr double milesPerMetre = 0.000621371;

void SetMeasureLabel(Layer& layer, const QString& text) {
    layer.editStyle([&](Style& style) {
        style.label = {.value = text, .visible = true, .width = "SIZE:80pt", .height = "SIZE:20pt"};
    });
}

}  // namespace

bool MeasureTool::isCurrent() const {
    return workspace_.environment().CURRENT_mode == MapToolMode::MEASURE_DISTANCE_WITH_LINE &&
           !workspace_.viewer().isEmpty();
}

bool MeasureTool::takesClicks() const { return isCurrent() && workspace_.viewer().mode() == TGIS_ViewerMode::Edit; }

TGIS_LayerVector& MeasureTool::emptyLayer() {
    TGIS_LayerVector& layer = freshScratchLayer(workspace_, sketch_.layerName());
    layer.editStyle([](Style& style) {
        style.line = {.color = Qt::red, .width = "SIZE:2pt", .outlineColor = Qt::red};
        style.label.visible = false;
    });
    return layer;
}

void MeasureTool::start() {
    if (sketch_.count() > 0) sketch_.take();
    workspace_.setToolMode(MapToolMode::MEASURE_DISTANCE_WITH_LINE, TGIS_ViewerMode::Edit);
    emit statusChanged("measure > left click the 1st point.");
}

void MeasureTool::MeasureMouseDown(Qt::MouseButton button, QPoint position) {
    if (!takesClicks() || button == Qt::RightButton) return;
    if (sketch_.count() == 0) emptyLayer();
    if (!sketch_.add(position))
        emit statusChanged("measure > no more than 1000 points. right click to finish.");
    else if (sketch_.count() == 1)
        emit statusChanged("measure > left click the 2nd point or right click to finish.");
    else
        emit statusChanged(
            QString::asprintf("measure > left click the point %d or right click to finish.", sketch_.count() + 1));
}

void MeasureTool::MeasureFinish(Qt::MouseButton button) {
    if (button != Qt::RightButton || !(sketch_.count() > 0 ? isCurrent() : takesClicks())) return;
    const std::vector<Point> vertices = sketch_.take();
    TGIS_LayerVector& layer = emptyLayer();
    const double metres = layer.length(AddLineShape(workspace_.map(), layer, vertices));
    const double miles = metres * milesPerMetre;
    emit statusChanged("measure > " + QString::asprintf("%.2f m (%.2f mi)", metres, miles));
    SetMeasureLabel(layer, QString::asprintf("%.2f m<br>(%.2f mi)", metres, miles));
}

void MeasureTool::MeasureMouseMove(QPoint position) {
    if (takesClicks()) sketch_.followMouse(position);
}

void MeasureTool::MeasurePaint(QPainter& painter) const {
    if (takesClicks()) sketch_.paintRubberBand(painter, 2);
}

}  // namespace qrngis
