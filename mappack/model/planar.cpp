#include "mappack/model/planar.h"

#include <cmath>
#include <numeric>
#include <optional>

#include "mappack/model/spatial_index.h"

namespace mappack {

namespace {

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    const double t = squared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0;
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

/// Weighted positions, summed relative to an origin near them so that large coordinates lose no digits.
class WeightedMean {
public:
    explicit WeightedMean(Point origin) : origin_(origin) {}

    void add(Point position, double weight) {
        sum_.x += (position.x - origin_.x) * weight;
        sum_.y += (position.y - origin_.y) * weight;
        weight_ += weight;
    }
    std::optional<Point> mean() const {
        if (!(weight_ > 0)) return std::nullopt;
        return Point{origin_.x + sum_.x / weight_, origin_.y + sum_.y / weight_};
    }

private:
    Point origin_;
    Point sum_;
    double weight_ = 0;
};

void addTriangles(WeightedMean& mean, std::span<const Point> ring, bool isHole) {
    const double sign = (signedArea(ring) < 0) == isHole ? 1 : -1;
    for (std::size_t i = 2; i < ring.size(); ++i) {
        const Point triangle[] = {ring[0], ring[i - 1], ring[i]};
        mean.add({(ring[0].x + ring[i - 1].x + ring[i].x) / 3, (ring[0].y + ring[i - 1].y + ring[i].y) / 3},
                 sign * signedArea(triangle));
    }
}

/// The lowest and highest turn from the segment's line to a corner of the rectangle.
std::pair<double, double> cornerSides(Point a, Point b, const Extent& r) {
    const auto side = [&](double x, double y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
    return std::minmax({side(r.xmin, r.ymin), side(r.xmin, r.ymax), side(r.xmax, r.ymin), side(r.xmax, r.ymax)});
}

bool overlapsInterior(const Extent& e, const Extent& r) {
    return e.xmin < r.xmax && r.xmin < e.xmax && e.ymin < r.ymax && r.ymin < e.ymax;
}

bool segmentEnters(Point a, Point b, const Extent& rectangle) {
    if (!overlapsInterior(Extent::between(a, b), rectangle)) return false;
    const auto [low, high] = cornerSides(a, b, rectangle);
    return low < 0 && high > 0;
}

bool ringInsideRing(std::span<const Point> inner, std::span<const Point> outer) {
    for (const Point vertex : inner) {
        const Side side = sideOfRing(outer, vertex);
        if (side != Side::Boundary) return side == Side::Inside;
    }
    return inner.size() >= 3 && sideOfRing(outer, {(inner[0].x + inner[1].x + inner[2].x) / 3,
                                                   (inner[0].y + inner[1].y + inner[2].y) / 3}) == Side::Inside;
}

/// For each ring, the smallest larger one around it.
std::vector<std::optional<std::size_t>> enclosingRings(GeometryView polygon, const std::vector<double>& areas) {
    std::vector<Extent> extents(polygon.partCount());
    for (std::size_t i = 0; i < extents.size(); ++i) extents[i] = extentOf(polygon.part(i));
    const SpatialIndex index(extents);
    std::vector<std::optional<std::size_t>> parents(extents.size());
    for (std::size_t ring = 0; ring < extents.size(); ++ring) {
        auto& parent = parents[ring];
        index.search(extents[ring], [&](std::size_t other) {
            if (areas[other] > areas[ring] && (!parent || areas[other] < areas[*parent]) &&
                extents[other].contains(extents[ring]) && ringInsideRing(polygon.part(ring), polygon.part(other)))
                parent = other;
            return true;
        });
    }
    return parents;
}

}  // namespace

double signedArea(std::span<const Point> ring) {
    double twice = 0;
    for (std::size_t i = 2; i < ring.size(); ++i) {
        twice += (ring[i - 1].x - ring[0].x) * (ring[i].y - ring[0].y) -
                 (ring[i].x - ring[0].x) * (ring[i - 1].y - ring[0].y);
    }
    return twice / 2;
}

double planarArea(GeometryView geometry) {
    return sumOfRingAreas(geometry, [](std::span<const Point> ring) { return std::abs(signedArea(ring)); });
}

double planarLength(GeometryView geometry) {
    double length = 0;
    forEachSegment(geometry, [&](Point a, Point b) { length += distance(a, b); });
    return length;
}

Point centroid(GeometryView geometry) {
    if (geometry.isEmpty()) return {};
    const Point origin = geometry.points.front();
    if (geometry.type == ShapeType::Polygon) {
        WeightedMean ofArea(origin);
        for (const RingGroup& group : groupRings(geometry)) {
            addTriangles(ofArea, geometry.part(group.shell), false);
            for (const std::size_t hole : group.holes) addTriangles(ofArea, geometry.part(hole), true);
        }
        if (const auto mean = ofArea.mean()) return *mean;
    }
    WeightedMean ofLines(origin);
    forEachSegment(geometry, [&](Point a, Point b) {
        ofLines.add({(a.x + b.x) / 2, (a.y + b.y) / 2}, distance(a, b));
    });
    if (const auto mean = ofLines.mean()) return *mean;
    WeightedMean ofVertices(origin);
    for (const Point vertex : geometry.points) ofVertices.add(vertex, 1);
    return *ofVertices.mean();
}

Side sideOfRing(std::span<const Point> ring, Point point) {
    const std::uint32_t start = 0;
    return sideOfPolygon({ShapeType::Polygon, ring, {&start, 1}}, point);
}

Side sideOfPolygon(GeometryView polygon, Point point) {
    RayCrossings crossings(point);
    forEachSegment(polygon, [&](Point a, Point b) { crossings.add(a, b); });
    return crossings.side();
}

double distanceTo(GeometryView geometry, Point point) {
    if (geometry.type == ShapeType::Polygon && sideOfPolygon(geometry, point) != Side::Outside) return 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (const Point vertex : geometry.points) nearest = std::min(nearest, distance(point, vertex));
    forEachSegment(geometry, [&](Point a, Point b) { nearest = std::min(nearest, distanceToSegment(point, a, b)); });
    return nearest;
}

bool segmentTouches(Point a, Point b, const Extent& rectangle) {
    if (!Extent::between(a, b).intersects(rectangle)) return false;
    const auto [low, high] = cornerSides(a, b, rectangle);
    return low <= 0 && high >= 0;
}

bool touches(GeometryView geometry, const Extent& rectangle) {
    if (std::ranges::any_of(geometry.points, [&](Point p) { return rectangle.contains(p); })) return true;
    bool crossed = false;
    forEachSegment(geometry, [&](Point a, Point b) { crossed = crossed || segmentTouches(a, b, rectangle); });
    return crossed ||
           (geometry.type == ShapeType::Polygon && sideOfPolygon(geometry, rectangle.centre()) == Side::Inside);
}

bool interiorMeets(GeometryView geometry, const Extent& rectangle) {
    if (!(rectangle.width() > 0 && rectangle.height() > 0)) return false;
    if (std::ranges::any_of(geometry.points, [&](Point p) {
            return overlapsInterior({p.x, p.y, p.x, p.y}, rectangle);
        }))
        return true;
    bool entered = false;
    forEachSegment(geometry, [&](Point a, Point b) { entered = entered || segmentEnters(a, b, rectangle); });
    return entered ||
           (geometry.type == ShapeType::Polygon && sideOfPolygon(geometry, rectangle.centre()) == Side::Inside);
}

std::vector<RingGroup> groupRings(GeometryView polygon) {
    const std::size_t count = polygon.partCount();
    if (count == 1) return std::vector<RingGroup>(1);

    std::vector<double> areas(count);
    for (std::size_t i = 0; i < count; ++i) areas[i] = std::abs(signedArea(polygon.part(i)));
    const auto parents = enclosingRings(polygon, areas);

    std::vector<std::size_t> largestFirst(count);
    std::iota(largestFirst.begin(), largestFirst.end(), 0);
    std::ranges::stable_sort(largestFirst, std::greater(), [&](std::size_t ring) { return areas[ring]; });
    std::vector<bool> isHole(count);
    for (const std::size_t ring : largestFirst) isHole[ring] = parents[ring] && !isHole[*parents[ring]];

    std::vector<RingGroup> groups;
    std::vector<std::size_t> groupOfShell(count);
    for (std::size_t ring = 0; ring < count; ++ring) {
        if (isHole[ring]) continue;
        groupOfShell[ring] = groups.size();
        groups.push_back({ring, {}});
    }
    for (std::size_t ring = 0; ring < count; ++ring) {
        if (isHole[ring]) groups[groupOfShell[*parents[ring]]].holes.push_back(ring);
    }
    return groups;
}

}  // namespace mappack
