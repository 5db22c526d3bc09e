#pragma once

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <memory>

#include "mappack/model/planar.h"

// The bridge to GEOS, with a context for each thread. Not for use outside this folder.
namespace mappack::geos {

GEOSContextHandle_t context();

struct Deleter {
    void operator()(GEOSGeometry* geometry) const { GEOSGeom_destroy_r(context(), geometry); }
};
/// Only for the thread that made it: GEOS caches things inside a geometry.
using Handle = std::unique_ptr<GEOSGeometry, Deleter>;

/// Takes the result of a GEOS call. Throws `Error` with GEOS's message if it is null.
Handle own(GEOSGeometry* result);
/// The same for the answer of a predicate.
bool truth(char answer);

/// The geometry as it is, valid or not, without the parts that have too few vertices.
Handle convert(GeometryView geometry);
/// The same for some of the rings of a polygon.
Handle convert(GeometryView polygon, std::span<const RingGroup> groups);
/// A valid geometry of the same dimension, perhaps empty.
Handle repaired(Handle geometry);
Handle collect(int kind, std::vector<Handle> members);
bool isValid(const Handle& geometry);

/// The points, the lines or the polygons of a geometry, by the dimension of `type`. Shells run clockwise.
Geometry extract(const Handle& geometry, ShapeType type);

}  // namespace mappack::geos
