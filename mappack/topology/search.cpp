#include "mappack/topology/search.h"

#include "mappack/topology/prepared_polygon.h"
#include "mappack/topology/topology.h"

namespace mappack {

namespace {

bool isRectangle(GeometryView area, const Extent& extent) {
    if (area.type != ShapeType::Polygon || area.partCount() != 1 || area.points.size() > 5) return false;
    bool alongEdges = true;
    forEachSegment(area, [&](Point a, Point b) {
        alongEdges &= (a.x == b.x && (a.x == extent.xmin || a.x == extent.xmax)) ||
                      (a.y == b.y && (a.y == extent.ymin || a.y == extent.ymax));
    });
    return alongEdges && planarArea(area) > 0;
}

/// Whether the extent of a shape leaves room for an interior of the shape's dimension.
bool mayHaveInterior(GeometryView shape, const Extent& extent) {
    if (shape.type == ShapeType::Polygon)
        return shape.points.size() >= 3 && (shape.points.size() > 4 || hasInterior(shape));
    return shape.type != ShapeType::Arc || extent.width() + extent.height() > 0;
}

template <typename Test>
std::vector<Uid> uidsPassing(const TGIS_LayerVector& layer, const GeometryTable& table, const Extent& area,
                             const Test& test) {
    const std::vector<Row> rows = table.rowsIn(area);
    std::vector<Uid> uids(rows.size());
    parallelFor(rows.size(), 2048, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const GeometryView shape = table[rows[i]];
            const Extent& extent = table.extent(rows[i]);
            if (mayHaveInterior(shape, extent) && test(shape, extent)) uids[i] = layer.uidAt(rows[i]);
        }
    });
    std::erase(uids, 0);
    return uids;
}

}  // namespace

std::vector<Uid> shapesMeeting(const TGIS_LayerVector& layer, GeometryView area, const CoordinateSystem& system) {
    const auto table = layer.geometries(system);
    const Extent bounds = area.extent();
    if (isRectangle(area, bounds)) {
        return uidsPassing(layer, *table, bounds, [&](GeometryView shape, const Extent& e) {
            const bool within =
                bounds.xmin < e.xmin && e.xmax < bounds.xmax && bounds.ymin < e.ymin && e.ymax < bounds.ymax;
            return within || interiorMeets(shape, bounds);
        });
    }
    if (area.type != ShapeType::Polygon)
        return uidsPassing(layer, *table, bounds,
                           [&](GeometryView shape, const Extent&) { return interiorsMeet(area, shape); });

    const PreparedPolygon prepared(area);
    return uidsPassing(layer, *table, bounds, [&](GeometryView shape, const Extent& extent) {
        const Side side = prepared.sideOf(shape, extent);
        if (side != Side::Boundary) return side == Side::Inside;
        return std::ranges::any_of(shape.points, [&](Point p) { return prepared.sideOf(p) == Side::Inside; }) ||
               interiorsMeet(area, shape);
    });
}

std::optional<Uid> shapeContaining(const TGIS_LayerVector& layer, Point point, const CoordinateSystem& system) {
    const auto table = layer.geometries(system);
    for (const Row row : table->rowsIn(Extent::around(point, 0))) {
        if (contains((*table)[row], Geometry::point(point))) return layer.uidAt(row);
    }
    return std::nullopt;
}

}  // namespace mappack
