#include "mappack/topology/validity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "mappack/topology/geos.h"

namespace mappack {

namespace {

/// The most vertices of a ring whose edges are sorted on the stack; a larger ring is left to GEOS.
constexpr std::size_t kMostVerticesSorted = 1024;
/// Rings of a polygon whose extents are compared pair by pair.
constexpr std::size_t kMostRings = 8;

/// 1 if a, b, c turn counter-clockwise, -1 if clockwise, 0 if they may be collinear: a turn smaller than the rounding
/// error could have hidden its sign. Infinite and NaN coordinates give 0 too.
int certainTurn(Point a, Point b, Point c) {
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double turn = left - right;
    // Shewchuk's bound on the error of this determinant, with room for products that underflow.
    constexpr double epsilon = std::numeric_limits<double>::epsilon() / 2;
    const double bound =
        (3 + 16 * epsilon) * epsilon * (std::abs(left) + std::abs(right)) + std::numeric_limits<double>::min();
    return turn > bound ? 1 : turn < -bound ? -1 : 0;
}

/// Whether the segments ab and cd certainly have no point in common.
bool certainlyApart(Point a, Point b, Point c, Point d) {
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return true;
    const int c1 = certainTurn(a, b, c);
    if (c1 != 0 && c1 == certainTurn(a, b, d)) return true;
    const int a1 = certainTurn(c, d, a);
    return a1 != 0 && a1 == certainTurn(c, d, b);
}

/// Whether the ring certainly winds once around `centre`, each edge turning the same way about it, strictly. Then each
/// edge sweeps its own sector of less than half a turn about the centre, and the sectors tile the full turn, so no
/// two edges meet but where they join. One turn crosses the line through the centre parallel to the x axis twice.
bool windsOnceAround(std::span<const Point> ring, Point centre) {
    const int turn = certainTurn(centre, ring.back(), ring.front());
    std::size_t crossings = 0;
    Point a = ring.back();
    for (const Point b : ring) {
        if (certainTurn(centre, a, b) != turn) return false;
        crossings += (a.y < centre.y) != (b.y < centre.y);
        a = b;
    }
    return turn != 0 && crossings == 2;
}

/// Whether no two edges of the ring certainly meet but where they join. The edges are taken in order of their least
/// x, so that each is tried only against those whose range of x overlaps its own.
bool edgesKeepApart(std::span<const Point> ring) {
    const std::size_t n = ring.size();
    if (n > kMostVerticesSorted) return false;
    const auto next = [n](std::size_t i) { return i + 1 == n ? 0 : i + 1; };
    // Neighbouring edges meet only where they join when they turn there; that also rules out repeated vertices.
    for (std::size_t i = 0; i < n; ++i) {
        if (certainTurn(ring[i], ring[next(i)], ring[next(next(i))]) == 0) return false;
    }
    std::array<std::uint32_t, kMostVerticesSorted> edges;
    const std::span order(edges.data(), n);
    std::iota(order.begin(), order.end(), 0);
    const auto least = [&](std::uint32_t i) { return std::min(ring[i].x, ring[next(i)].x); };
    std::ranges::sort(order, {}, least);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        const double most = std::max(ring[i].x, ring[next(i)].x);
        for (std::size_t m = k + 1; m < n && least(order[m]) <= most; ++m) {
            const std::size_t j = order[m];
            if (next(i) != j && next(j) != i && !certainlyApart(ring[i], ring[next(i)], ring[j], ring[next(j)]))
                return false;
        }
    }
    return true;
}

/// Whether the ring, without the vertex that closes it, certainly bounds an area without crossing or touching itself.
/// Most rings wind around the mean of their vertices, which is quicker to tell.
bool isPlainlySimple(std::span<const Point> ring) {
    if (ring.size() < 3) return false;
    Point mean;
    for (const Point p : ring) mean = {mean.x + p.x, mean.y + p.y};
    mean = {mean.x / ring.size(), mean.y / ring.size()};
    return windsOnceAround(ring, mean) || edgesKeepApart(ring);
}

std::span<const Point> withoutClosingVertex(std::span<const Point> ring) {
    return ring.size() > 1 && ring.front() == ring.back() ? ring.first(ring.size() - 1) : ring;
}

}  // namespace

bool isPlainlyValid(GeometryView polygon) {
    if (polygon.type != ShapeType::Polygon || polygon.partCount() == 0 || polygon.partCount() > kMostRings)
        return false;
    // Rings with extents apart neither meet nor nest, so that each is a shell of its own.
    std::array<Extent, kMostRings> extents;
    for (std::size_t i = 0; i < polygon.partCount(); ++i) {
        if (!isPlainlySimple(withoutClosingVertex(polygon.part(i)))) return false;
        extents[i] = extentOf(polygon.part(i));
        for (std::size_t j = 0; j < i; ++j) {
            if (extents[i].intersects(extents[j])) return false;
        }
    }
    return true;
}

bool isValidForGeos(GeometryView geometry) { return geos::isValid(geos::convert(geometry)); }

double areaAsGeosRepairs(GeometryView polygon, const CoordinateSystem& system) {
    geos::Handle copy = geos::convert(polygon);
    if (geos::isValid(copy)) return system.area(polygon);
    return system.area(geos::extract(geos::repaired(std::move(copy)), ShapeType::Polygon));
}

}  // namespace mappack
