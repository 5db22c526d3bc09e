#pragma once

#include <optional>

#include "mappack/model/coordinate_system.h"

// Operations on single geometries, which must share a coordinate system. Any thread may call them. An invalid input
// (a self-crossing ring, a line of one vertex) is repaired in a working copy. "No result" is an empty geometry.
namespace mappack {

/// What `a` and `b` have in common, as far as it is of the `wanted` type (`Point` takes in multipoints). By default
/// that is the lower of their dimensions, so polygons that only touch give nothing.
Geometry intersection(GeometryView a, GeometryView b, ShapeType wanted = ShapeType::Unknown);

/// The union of the list. Of mixed types, only the highest dimension is kept.
Geometry unionOf(std::span<const GeometryView> geometries);

/// The area on the ground in `system` of a polygon as the operations here see it: an invalid one, such as a ring that
/// crosses itself, is measured as repaired. 0 for points and lines.
double areaAsRepaired(GeometryView geometry, const CoordinateSystem& system);

/// The area within `distance` (its sign is ignored) of the geometry, with that many points on each quarter circle.
/// With 0 of them a point becomes an axis-parallel square.
Geometry buffer(GeometryView geometry, double distance, int quarterCirclePoints);

/// The rings of a polygon, or the parts of a line, as a line. With `near`, only the segments that come into it.
Geometry boundary(GeometryView geometry, const std::optional<Extent>& near = {});

/// Where the lines or boundaries of the two cross or touch, ordered by x and then y. A stretch that they share gives
/// its vertices.
std::vector<Point> crossingPoints(GeometryView a, GeometryView b);

/// Whether no point of `inner` lies outside `outer` and their interiors meet.
bool contains(GeometryView outer, GeometryView inner);

/// The relation "T": whether the two interiors have a point in common.
bool interiorsMeet(GeometryView a, GeometryView b);

}  // namespace mappack
