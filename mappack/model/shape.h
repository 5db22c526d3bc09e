#pragma once

#include <memory>

#include "mappack/model/field.h"
#include "mappack/model/geometry.h"

namespace mappack {

class TGIS_LayerVector;

/// A shape's record number in its layer, from 1. Conditions call it GIS_UID.
using Uid = std::int64_t;

/// A handle to a shape that may be kept for any time. It tests false once the shape is deleted or its layer is
/// reverted, cleared, renumbered by a save or destroyed; every member but `uid` then throws `Error`.
class Shape {
public:
    /// No shape.
    Shape() = default;

    explicit operator bool() const;

    Uid uid() const { return uid_; }
    TGIS_LayerVector& layer() const;

    ShapeType type() const { return geometry().type; }
    /// In the layer's coordinate system; valid until the layer is edited.
    GeometryView geometry() const;
    Extent extent() const { return geometry().extent(); }

    /// Throws `Error` if the layer has no such field.
    Value value(const QString& field) const;
    void setValue(const QString& field, const Value& value) const;

private:
    friend class TGIS_LayerVector;
    Shape(std::weak_ptr<TGIS_LayerVector*> layer, Uid uid) : layer_(std::move(layer)), uid_(uid) {}

    std::weak_ptr<TGIS_LayerVector*> layer_;
    Uid uid_ = 0;
};

}  // namespace mappack
