#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "mappack/topology/geos.h"

namespace mappack {

class PreparedPolygon;

/// A geometry that may be intersected with many others, from several threads. What speeds that up is worked out once,
/// when it is first of use. The coordinates are borrowed.
class Operand {
public:
    explicit Operand(GeometryView geometry) : Operand(geometry, geometry.extent()) {}
    Operand(GeometryView geometry, const Extent& extent) : geometry_(geometry), extent_(extent) {}

    GeometryView geometry() const { return geometry_; }
    const Extent& extent() const { return extent_; }
    /// Only for a polygon.
    const PreparedPolygon& prepared() const;
    /// A valid copy for GEOS.
    geos::Handle valid() const;

private:
    GeometryView geometry_;
    Extent extent_;
    mutable std::atomic<bool> knownValid_ = false;
    mutable std::once_flag once_;
    mutable std::shared_ptr<const PreparedPolygon> prepared_;
};

/// An intersection, which is often one of the two geometries as it is.
struct Overlap {
    /// Borrowed from an operand.
    GeometryView whole;
    Geometry cut;

    GeometryView view() const { return whole.isEmpty() ? cut.view() : whole; }
};

/// See `intersection`.
Overlap overlapOf(const Operand& a, const Operand& b, ShapeType wanted);

}  // namespace mappack
