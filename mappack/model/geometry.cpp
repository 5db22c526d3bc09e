#include "mappack/model/geometry.h"

namespace mappack {

Extent extentOf(std::span<const Point> points) {
    Extent extent;
    for (const Point point : points) extent.include(point);
    return extent;
}

Geometry::Geometry(GeometryView view)
    : type_(view.type),
      points_(view.points.begin(), view.points.end()),
      partStarts_(view.partStarts.begin(), view.partStarts.end()) {}

namespace {

Geometry ofOnePart(ShapeType type, std::span<const Point> vertices) {
    Geometry geometry(type);
    geometry.addPart(vertices);
    return geometry;
}

}  // namespace

Geometry Geometry::point(Point position) { return ofOnePart(ShapeType::Point, {&position, 1}); }

Geometry Geometry::multiPoint(std::span<const Point> positions) { return ofOnePart(ShapeType::MultiPoint, positions); }

Geometry Geometry::line(const std::vector<Point>& vertices) { return ofOnePart(ShapeType::Arc, vertices); }

Geometry Geometry::polygon(const std::vector<Point>& ring) { return ofOnePart(ShapeType::Polygon, ring); }

Geometry Geometry::rectangle(const Extent& e) {
    return polygon({{e.xmin, e.ymin}, {e.xmin, e.ymax}, {e.xmax, e.ymax}, {e.xmax, e.ymin}, {e.xmin, e.ymin}});
}

void Geometry::addPart(std::span<const Point> vertices) {
    if (vertices.empty()) return;
    if (partStarts_.empty() || dimensionOf(type_) > 0)
        partStarts_.push_back(static_cast<std::uint32_t>(points_.size()));
    points_.insert(points_.end(), vertices.begin(), vertices.end());
    if (type_ == ShapeType::Point && points_.size() > 1) type_ = ShapeType::MultiPoint;
}

}  // namespace mappack
