#pragma once

#include "mappack/model/geometry.h"

// Measures and tests in the plane of the coordinates. For metres on the ground see `CoordinateSystem`.
namespace mappack {

/// Positive when the ring runs counter-clockwise.
double signedArea(std::span<const Point> ring);

/// Holes subtracted; 0 for anything but a polygon.
double planarArea(GeometryView geometry);

/// The length of a line or the perimeter of a polygon; 0 for points.
double planarLength(GeometryView geometry);

/// The centre of gravity: of the area, else of the lines, else of the vertices. (0, 0) for an empty geometry.
Point centroid(GeometryView geometry);

enum class Side { Outside, Boundary, Inside };

Side sideOfRing(std::span<const Point> ring, Point point);
Side sideOfPolygon(GeometryView polygon, Point point);

/// 0 inside a polygon, infinite for an empty geometry.
double distanceTo(GeometryView geometry, Point point);

/// Whether the geometry and the rectangle have any point in common.
bool touches(GeometryView geometry, const Extent& rectangle);

/// Whether the interior of the geometry reaches into the interior of the rectangle.
bool interiorMeets(GeometryView geometry, const Extent& rectangle);

/// An outer ring and its holes, as part numbers.
struct RingGroup {
    std::size_t shell = 0;
    std::vector<std::size_t> holes;
};

/// The rings of a polygon sorted into shells and holes by how they nest, shells in part order.
std::vector<RingGroup> groupRings(GeometryView polygon);

/// Calls `visit(from, to)` for each segment of a line or polygon, with the one that closes an open ring.
template <typename Visit>
void forEachSegment(GeometryView geometry, Visit&& visit) {
    if (geometry.type != ShapeType::Arc && geometry.type != ShapeType::Polygon) return;
    for (std::size_t index = 0; index < geometry.partCount(); ++index) {
        const auto part = geometry.part(index);
        for (std::size_t i = 1; i < part.size(); ++i) visit(part[i - 1], part[i]);
        if (geometry.type == ShapeType::Polygon && !part.empty() && part.back() != part.front())
            visit(part.back(), part.front());
    }
}

}  // namespace mappack
