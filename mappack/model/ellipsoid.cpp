#include "mappack/model/ellipsoid.h"

#include <geodesic.h>

#include <cmath>
#include <numbers>

#include "mappack/model/planar.h"

namespace mappack {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kMercatorRadius = 6378137;
constexpr double kMercatorEdgeLatitude = 85.0511287798066;

bool hasOnlyShortEdges(std::span<const Point> ring) {
    constexpr double kLongestEdge = 0.5;
    constexpr double kHighestLatitude = 80;
    Point previous = ring.back();
    for (const Point p : ring) {
        if (std::abs(p.x - previous.x) + std::abs(p.y - previous.y) > kLongestEdge || std::abs(p.y) > kHighestLatitude)
            return false;
        previous = p;
    }
    return true;
}

}  // namespace

double Ellipsoid::area(GeometryView geometry) const {
    return sumOfRingAreas(geometry, [&](std::span<const Point> ring) {
        if (ring.size() < 3) return 0.0;
        return hasOnlyShortEdges(ring) ? areaOfShortEdges(ring) : areaOfAnyEdges(ring);
    });
}

/// Integrates the sine of the authalic latitude over the longitude, by trapezoids with the first correction for the
/// bend of a great circle. That agrees with the geodesic area to about a millionth, in a twentieth of the time.
double Ellipsoid::areaOfShortEdges(std::span<const Point> ring) const {
    const double e2 = flattening_ * (2 - flattening_);
    const auto authalic = [e2](double sine) {
        const double t = e2 * sine * sine;
        return sine * (1 + t * (2.0 / 3 + t * (3.0 / 5 + t * (4.0 / 7 + t * (5.0 / 9 + t * 6.0 / 11)))));
    };
    const double atPole = authalic(1);
    const auto heightOf = [&](Point p) { return authalic(std::sin(p.y * kRadiansPerDegree)) / atPole; };

    Point previous = ring.back();
    const double base = heightOf(previous);
    double previousHeight = base;
    double sum = 0;
    for (const Point p : ring) {
        const double height = heightOf(p);
        const double run = (p.x - previous.x) * kRadiansPerDegree;
        const double rise = height - previousHeight;
        const double middle = (height + previousHeight) / 2;
        const double cos2 = 1 - middle * middle;
        sum += run * (middle - base + middle * (cos2 * run * run + 3 * rise * rise / cos2) / 12);
        previous = p;
        previousHeight = height;
    }
    return std::abs(sum) * radius_ * radius_ * (1 - e2) * atPole;
}

double Ellipsoid::areaOfAnyEdges(std::span<const Point> ring) const {
    geod_geodesic geodesic;
    geod_init(&geodesic, radius_, flattening_);
    geod_polygon polygon;
    geod_polygon_init(&polygon, false);
    for (const Point p : ring) geod_polygon_addpoint(&geodesic, &polygon, std::clamp(p.y, -90.0, 90.0), p.x);
    double area = 0;
    geod_polygon_compute(&geodesic, &polygon, false, true, &area, nullptr);
    return std::abs(area);
}

double Ellipsoid::length(GeometryView geometry) const {
    geod_geodesic geodesic;
    geod_init(&geodesic, radius_, flattening_);
    double total = 0;
    forEachSegment(geometry, [&](Point a, Point b) {
        double metres = 0;
        geod_inverse(&geodesic, std::clamp(a.y, -90.0, 90.0), a.x, std::clamp(b.y, -90.0, 90.0), b.x, &metres, nullptr,
                     nullptr);
        total += metres;
    });
    return total;
}

Point toWebMercator(Point lonLat) {
    const double sine =
        std::sin(std::clamp(lonLat.y, -kMercatorEdgeLatitude, kMercatorEdgeLatitude) * kRadiansPerDegree);
    return {lonLat.x * kRadiansPerDegree * kMercatorRadius, std::log((1 + sine) / (1 - sine)) * kMercatorRadius / 2};
}

Point fromWebMercator(Point point) {
    return {point.x / kMercatorRadius / kRadiansPerDegree,
            std::atan(std::sinh(point.y / kMercatorRadius)) / kRadiansPerDegree};
}

}  // namespace mappack
