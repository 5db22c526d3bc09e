#include "mappack/topology/operand.h"

#include "mappack/topology/prepared_polygon.h"

namespace mappack {

namespace {

/// Lets a polygon with more to it than the other be the one that is prepared.
bool shouldFrame(const Operand& polygon, const Operand& other) {
    if (polygon.geometry().type != ShapeType::Polygon) return false;
    const auto size = [](const Operand& operand) { return operand.extent().width() + operand.extent().height(); };
    return other.geometry().type != ShapeType::Polygon || size(polygon) >= size(other);
}

Geometry cut(const geos::Handle& a, const geos::Handle& b, ShapeType wanted) {
    geos::Handle common = geos::own(GEOSIntersection_r(geos::context(), a.get(), b.get()));
    if (wanted == ShapeType::Arc)
        common =
            geos::own(GEOSLineMergeDirected_r(geos::context(), geos::convert(geos::extract(common, wanted)).get()));
    return geos::extract(common, wanted);
}

Overlap overlapWithFrame(const PreparedPolygon& frame, const Operand& shape, ShapeType wanted) {
    const GeometryView geometry = shape.geometry();
    const Side side = frame.sideOf(geometry, shape.extent());
    if (side == Side::Outside) return {};
    if (side == Side::Inside && hasInterior(geometry))
        return dimensionOf(geometry.type) == dimensionOf(wanted) ? Overlap{geometry} : Overlap();
    return {{}, cut(shape.valid(), frame.near(shape.extent()), wanted)};
}

}  // namespace

const PreparedPolygon& Operand::prepared() const {
    std::call_once(once_, [&] { prepared_ = std::make_shared<PreparedPolygon>(geometry_); });
    return *prepared_;
}

geos::Handle Operand::valid() const {
    geos::Handle copy = geos::convert(geometry_);
    if (!knownValid_) knownValid_ = geos::isValid(copy);
    return knownValid_ ? std::move(copy) : geos::repaired(std::move(copy));
}

Overlap overlapOf(const Operand& a, const Operand& b, ShapeType wanted) {
    if (!a.extent().intersects(b.extent())) return {};
    if (wanted == ShapeType::Unknown) wanted = std::min(a.geometry().type, b.geometry().type);
    if (shouldFrame(b, a)) return overlapWithFrame(b.prepared(), a, wanted);
    if (shouldFrame(a, b)) return overlapWithFrame(a.prepared(), b, wanted);
    return {{}, cut(a.valid(), b.valid(), wanted)};
}

}  // namespace mappack
