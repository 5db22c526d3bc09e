#include "mappack/topology/prepared_polygon.h"

#include <cmath>

namespace mappack {

namespace {

/// 1 or -1 for the side of the line through `a` and `b` on which `p` lies; 0 where rounding leaves a doubt.
int certainSide(Point a, Point b, Point p) {
    const double left = (b.x - a.x) * (p.y - a.y);
    const double right = (b.y - a.y) * (p.x - a.x);
    const double doubt = 1e-14 * (std::abs(left) + std::abs(right));
    return left - right > doubt ? 1 : right - left > doubt ? -1 : 0;
}

bool mayTouch(Point a, Point b, Point c, Point d) {
    return Extent::between(a, b).intersects(Extent::between(c, d)) &&
           certainSide(a, b, c) * certainSide(a, b, d) <= 0 && certainSide(c, d, a) * certainSide(c, d, b) <= 0;
}

}  // namespace

PreparedPolygon::PreparedPolygon(GeometryView polygon)
    : polygon_(geos::extract(geos::repaired(geos::convert(polygon)), ShapeType::Polygon)),
      groups_(groupRings(polygon_)) {
    const GeometryView rings = polygon_;
    for (std::size_t i = 0; i < rings.partCount(); ++i) ringExtents_.push_back(extentOf(rings.part(i)));
    std::vector<Extent> extents;
    forEachSegment(rings, [&](Point from, Point to) {
        edges_.push_back({from, to});
        extents.push_back(Extent::between(from, to));
    });
    index_ = SpatialIndex(extents);
}

Side PreparedPolygon::sideOf(Point point) const {
    RayCrossings crossings(point);
    index_.search({point.x, point.y, std::numeric_limits<double>::infinity(), point.y}, [&](std::size_t edge) {
        crossings.add(edges_[edge].from, edges_[edge].to);
        return true;
    });
    return crossings.side();
}

bool PreparedPolygon::staysClearOf(GeometryView geometry, const Extent& extent) const {
    // Beyond this many pairs of edges GEOS, which indexes both sides, is the quicker judge.
    constexpr std::ptrdiff_t kMostPairs = 200'000;
    std::ptrdiff_t budget = kMostPairs;
    const bool apart = index_.search(extent, [&](std::size_t edge) {
        bool touched = false;
        forEachSegment(geometry,
                       [&](Point a, Point b) { touched |= mayTouch(a, b, edges_[edge].from, edges_[edge].to); });
        return !touched && (budget -= std::ssize(geometry.points)) > 0;
    });
    const bool edgesNearby = budget < kMostPairs;
    return apart && !(edgesNearby &&
                      std::ranges::any_of(ringExtents_, [&](const Extent& ring) { return extent.contains(ring); }));
}

Side PreparedPolygon::sideOf(GeometryView geometry, const Extent& extent) const {
    if (geometry.isEmpty()) return Side::Outside;
    const Side side = sideOf(geometry.points.front());
    const auto agrees = [&](Point point) { return sideOf(point) == side; };
    if (dimensionOf(geometry.type) == 0)
        return std::ranges::all_of(geometry.points.subspan(1), agrees) ? side : Side::Boundary;
    for (std::size_t i = 1; i < geometry.partCount(); ++i) {
        if (!geometry.part(i).empty() && !agrees(geometry.part(i).front())) return Side::Boundary;
    }
    return staysClearOf(geometry, extent) ? side : Side::Boundary;
}

geos::Handle PreparedPolygon::near(const Extent& area) const {
    std::vector<RingGroup> relevant;
    for (const RingGroup& group : groups_) {
        if (!ringExtents_[group.shell].intersects(area)) continue;
        std::erase_if(relevant.emplace_back(group).holes,
                      [&](std::size_t hole) { return !ringExtents_[hole].intersects(area); });
    }
    return geos::convert(polygon_, relevant);
}

bool hasInterior(GeometryView geometry) {
    if (geometry.type == ShapeType::Polygon) return planarArea(geometry) > 0;
    return geometry.type == ShapeType::Arc ? planarLength(geometry) > 0 : !geometry.isEmpty();
}

}  // namespace mappack
