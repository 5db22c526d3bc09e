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

/// Counts the segments that a ray from a point crosses, to tell on which side of closed rings the point lies.
class RayCrossings {
public:
    /// The ray runs towards greater x.
    explicit RayCrossings(Point origin) : origin_(origin) {}

    void add(Point a, Point b) {
        if (std::min(a.y, b.y) > origin_.y || std::max(a.y, b.y) < origin_.y) return;
        const double side = (a.x - origin_.x) * (b.y - origin_.y) - (b.x - origin_.x) * (a.y - origin_.y);
        if (side == 0 && std::min(a.x, b.x) <= origin_.x && origin_.x <= std::max(a.x, b.x)) onBoundary_ = true;
        if ((a.y > origin_.y) != (b.y > origin_.y) && (side > 0) == (b.y > a.y)) inside_ = !inside_;
    }
    Side side() const { return onBoundary_ ? Side::Boundary : inside_ ? Side::Inside : Side::Outside; }

private:
    Point origin_;
    bool inside_ = false;
    bool onBoundary_ = false;
};

Side sideOfRing(std::span<const Point> ring, Point point);
Side sideOfPolygon(GeometryView polygon, Point point);

/// 0 inside a polygon, infinite for an empty geometry.
double distanceTo(GeometryView geometry, Point point);

/// Whether the geometry and the rectangle have any point in common.
bool touches(GeometryView geometry, const Extent& rectangle);

/// Whether the interior of the geometry reaches into the interior of the rectangle.
bool interiorMeets(GeometryView geometry, const Extent& rectangle);

/// Whether the segment from `a` to `b` and the rectangle have any point in common.
bool segmentTouches(Point a, Point b, const Extent& rectangle);

/// An outer ring and its holes, as part numbers.
struct RingGroup {
    std::size_t shell = 0;
    std::vector<std::size_t> holes;
};

/// The rings of a polygon sorted into shells and holes by how they nest, shells in part order.
std::vector<RingGroup> groupRings(GeometryView polygon);

/// The sum of `ringArea(ring)` over the shells of a polygon, less that over its holes; 0 for any other geometry.
template <typename RingArea>
double sumOfRingAreas(GeometryView polygon, RingArea&& ringArea) {
    if (polygon.type != ShapeType::Polygon) return 0;
    if (polygon.partCount() == 1) return ringArea(polygon.points);
    double sum = 0;
    for (const RingGroup& group : groupRings(polygon)) {
        sum += ringArea(polygon.part(group.shell));
        for (const std::size_t hole : group.holes) sum -= ringArea(polygon.part(hole));
    }
    return sum;
}

/// Calls `visit(from, to)` for each segment of a line or polygon, with the one that closes an open ring.
template <typename Visit>
void forEachSegment(GeometryView geometry, Visit&& visit) {
    if (dimensionOf(geometry.type) == 0) return;
    for (std::size_t index = 0; index < geometry.partCount(); ++index) {
        const auto part = geometry.part(index);
        for (std::size_t i = 1; i < part.size(); ++i) visit(part[i - 1], part[i]);
        if (geometry.type == ShapeType::Polygon && !part.empty() && part.back() != part.front())
            visit(part.back(), part.front());
    }
}

}  // namespace mappack
