#pragma once

#include "mappack/model/coordinate_system.h"

// Whether a polygon is valid as GEOS sees it, the way the operations here hand it over: open rings closed, rings
// sorted into shells and holes by how they nest.
namespace mappack {

/// Whether the coordinates alone prove the polygon valid, without allocating: each ring simple, with no two of them
/// near enough to meet. False whenever that is not plain, though GEOS may still find the polygon valid.
bool isPlainlyValid(GeometryView polygon);

/// GEOS's own verdict.
bool isValidForGeos(GeometryView geometry);

/// `areaAsRepaired` as GEOS's verdict alone decides it.
double areaAsGeosRepairs(GeometryView polygon, const CoordinateSystem& system);

}  // namespace mappack
