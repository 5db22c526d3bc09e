#pragma once

#include "qrngis/workspace/workspace.h"

namespace qrngis {

/// The vertices of a line that is being clicked on the map. Its segments show in a scratch layer, and a rubber band
/// runs from its last vertex to the mouse.
class Sketch {
public:
    static constexpr int mostVertices = 1000;

    Sketch(Workspace& workspace, const QString& layerName) : workspace_(workspace), layerName_(layerName) {}

    const QString& layerName() const { return layerName_; }
    int count() const { return int(OperationGISPoints.size()); }
    /// How many of the vertices lie apart from all the others.
    int distinctCount() const;

    /// False, and no change, when it has `mostVertices` already.
    bool add(QPoint position);
    void followMouse(QPoint position);
    void paintRubberBand(QPainter& painter, int width) const;

    /// The vertices in the map's coordinate system. The sketch is then empty, and so is its layer.
    std::vector<mappack::Point> take();

private:
    mappack::CoordinateTransform toMap() const { return {system_, workspace_.map().coordinateSystem()}; }

    Workspace& workspace_;
    QString layerName_;
    /// That of the vertices: the map's may change between two clicks.
    mappack::CoordinateSystem system_;
    std::vector<mappack::Point> OperationGISPoints;
    /// Where the mouse is, once it has moved after the last vertex.
    std::optional<QPoint> floatingEnd_;
};

}  // namespace qrngis
