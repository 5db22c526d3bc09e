#include "qrngis/maptools/sketch.h"

#include <QPainter>

#include "qrngis/workspace/rubber_band.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {

bool Sketch::add(QPoint position) {
    if (count() == mostVertices) return false;
    mappack::MapDocument& map = workspace_.map();
    toMap().apply(OperationGISPoints);
    system_ = map.coordinateSystem();

    const mappack::Point vertex = workspace_.viewer().screenToMap(position);
    if (count() > 0) {
        TGIS_LayerVector& segments = EnsureScratchLayer(workspace_, layerName_);
        ResetLayerZOrder(map, segments);
        AddLineShape(map, segments, {OperationGISPoints.back(), vertex});
    }
    OperationGISPoints.push_back(vertex);
    floatingEnd_.reset();
    workspace_.viewer().update();
    return true;
}

int Sketch::distinctCount() const {
    std::vector<std::pair<double, double>> places;
    for (const mappack::Point& vertex : OperationGISPoints) places.emplace_back(vertex.x, vertex.y);
    std::ranges::sort(places);
    return int(std::ranges::unique(places).begin() - places.begin());
}

void Sketch::followMouse(QPoint position) {
    if (count() == 0) return;
    floatingEnd_ = position;
    workspace_.viewer().update();
}

void Sketch::paintRubberBand(QPainter& painter, int width) const {
    if (!floatingEnd_) return;
    painter.setPen(rubberBandPen(width));
    painter.drawLine(workspace_.viewer().mapToScreen(toMap()(OperationGISPoints.back())), QPointF(*floatingEnd_));
}

std::vector<mappack::Point> Sketch::take() {
    toMap().apply(OperationGISPoints);
    if (TGIS_LayerVector* segments = workspace_.map().findVector(layerName_)) segments->clear();
    floatingEnd_.reset();
    workspace_.viewer().update();
    return std::exchange(OperationGISPoints, {});
}

}  // namespace qrngis
