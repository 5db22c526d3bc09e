#pragma once

#include "mappack/model/layer_vector.h"

// Searches of a layer by relation. The geometry is in `system`, by default the layer's own, and the test is made in
// that system. Several threads may search one layer.
namespace mappack {

/// The shapes whose interior meets that of `area` (the relation "T"), in layer order. A rectangle is quickest.
std::vector<Uid> shapesMeeting(const TGIS_LayerVector& layer, GeometryView area, const CoordinateSystem& system = {});

/// The first shape in layer order that contains `point`.
std::optional<Uid> shapeContaining(const TGIS_LayerVector& layer, Point point, const CoordinateSystem& system = {});

}  // namespace mappack
