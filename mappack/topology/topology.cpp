#include "mappack/topology/topology.h"

#include <cmath>
#include <utility>

#include "mappack/topology/geos.h"
#include "mappack/topology/operand.h"
#include "mappack/topology/validity.h"

namespace mappack {

namespace {

using geos::context;

geos::Handle validCopy(GeometryView geometry) { return geos::repaired(geos::convert(geometry)); }

/// The union of polygons that share their edges exactly and do not overlap; null if these are not such.
/// GEOS does not always notice that, so the result is checked.
geos::Handle coverageUnion(std::span<const GeometryView> polygons) {
    std::vector<geos::Handle> members;
    double area = 0;
    for (const GeometryView polygon : polygons) {
        for (const RingGroup& group : groupRings(polygon)) members.push_back(geos::convert(polygon, {&group, 1}));
        area += planarArea(polygon);
    }
    const geos::Handle all = geos::collect(GEOS_GEOMETRYCOLLECTION, std::move(members));
    geos::Handle merged(GEOSCoverageUnion_r(context(), all.get()));
    double mergedArea = 0;
    const bool sound = merged && GEOSArea_r(context(), merged.get(), &mergedArea) &&
                       std::abs(mergedArea - area) < 1e-9 * area && geos::isValid(merged);
    return sound ? std::move(merged) : nullptr;
}

}  // namespace

Geometry intersection(GeometryView a, GeometryView b, ShapeType wanted) {
    return Geometry(overlapOf(Operand(a), Operand(b), wanted).view());
}

Geometry unionOf(std::span<const GeometryView> geometries) {
    ShapeType type = ShapeType::Point;
    for (const GeometryView geometry : geometries) {
        if (!geometry.isEmpty()) type = std::max(type, geometry.type);
    }
    if (type == ShapeType::Polygon && geometries.size() > 1) {
        std::vector<GeometryView> polygons(geometries.begin(), geometries.end());
        std::erase_if(polygons, [](GeometryView geometry) { return geometry.type != ShapeType::Polygon; });
        if (const geos::Handle merged = coverageUnion(polygons)) return geos::extract(merged, type);
    }
    std::vector<geos::Handle> members;
    for (const GeometryView geometry : geometries) {
        if (dimensionOf(geometry.type) == dimensionOf(type)) members.push_back(validCopy(geometry));
    }
    const geos::Handle all = geos::collect(GEOS_GEOMETRYCOLLECTION, std::move(members));
    return geos::extract(geos::own(GEOSUnaryUnion_r(context(), all.get())), type);
}

double areaAsRepaired(GeometryView geometry, const CoordinateSystem& system) {
    if (geometry.type != ShapeType::Polygon) return 0;
    return isPlainlyValid(geometry) ? system.area(geometry) : areaAsGeosRepairs(geometry, system);
}

Geometry buffer(GeometryView geometry, double distance, int quarterCirclePoints) {
    distance = std::abs(distance);
    if (!std::isfinite(distance)) return {};
    const bool square = quarterCirclePoints <= 0;
    if (square && geometry.points.size() == 1)
        return distance > 0 ? Geometry::rectangle(Extent::around(geometry.points[0], distance)) : Geometry();
    const geos::Handle area = geos::own(GEOSBufferWithStyle_r(
        context(), validCopy(geometry).get(), distance, std::max(quarterCirclePoints, 1),
        square ? GEOSBUF_CAP_SQUARE : GEOSBUF_CAP_ROUND, square ? GEOSBUF_JOIN_MITRE : GEOSBUF_JOIN_ROUND, 5));
    return geos::extract(area, ShapeType::Polygon);
}

Geometry boundary(GeometryView geometry, const std::optional<Extent>& near) {
    Geometry lines(ShapeType::Arc);
    std::vector<Point> run;
    forEachSegment(geometry, [&](Point from, Point to) {
        if (near && !near->intersects(Extent::between(from, to))) return;
        if (run.empty() || run.back() != from) lines.addPart(std::exchange(run, {from}));
        run.push_back(to);
    });
    lines.addPart(run);
    return lines;
}

std::vector<Point> crossingPoints(GeometryView a, GeometryView b) {
    const geos::Handle common = geos::own(GEOSIntersection_r(context(), validCopy(boundary(a, b.extent())).get(),
                                                             validCopy(boundary(b, a.extent())).get()));
    const Geometry vertices =
        geos::extract(geos::own(GEOSGeom_extractUniquePoints_r(context(), common.get())), ShapeType::Point);
    std::vector<Point> points(vertices.points().begin(), vertices.points().end());
    std::ranges::sort(points, {}, [](Point p) { return std::pair(p.x, p.y); });
    return points;
}

bool contains(GeometryView outer, GeometryView inner) {
    if (inner.isEmpty() || !outer.extent().contains(inner.extent())) return false;
    if (outer.type == ShapeType::Polygon && inner.type == ShapeType::Point)
        return sideOfPolygon(outer, inner.points[0]) == Side::Inside;
    return geos::truth(GEOSContains_r(context(), validCopy(outer).get(), validCopy(inner).get()));
}

bool interiorsMeet(GeometryView a, GeometryView b) {
    return a.extent().intersects(b.extent()) &&
           geos::truth(GEOSRelatePattern_r(context(), validCopy(a).get(), validCopy(b).get(), "T********"));
}

}  // namespace mappack
