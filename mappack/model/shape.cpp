#include "mappack/model/shape.h"

#include "mappack/model/error.h"
#include "mappack/model/layer_vector.h"

namespace mappack {

Shape::operator bool() const {
    const auto layer = layer_.lock();
    return layer && (*layer)->contains(uid_);
}

TGIS_LayerVector& Shape::layer() const {
    if (!*this) throw Error("The shape does not exist any more.");
    return **layer_.lock();
}

GeometryView Shape::geometry() const { return layer().geometry(uid_); }

Value Shape::value(const QString& field) const { return layer().value(uid_, field); }

void Shape::setValue(const QString& field, const Value& value) const { layer().setValue(uid_, field, value); }

}  // namespace mappack
