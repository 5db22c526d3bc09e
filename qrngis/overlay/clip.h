#pragma once

#include "mappack/topology/overlay.h"

namespace qrngis {

/// The area that some polygons cover together.
struct ClippingUnion {
    mappack::Geometry area;
    mappack::CoordinateSystem system;
};

/// The layer's polygons, or only the selected ones, merged. Throws `mappack::Error` when that leaves no area.
ClippingUnion makeUnion(const mappack::TGIS_LayerVector& layer, bool selectedOnly,
                        const mappack::Progress& progress = {});

/// A new layer like the input's, named after it, with what lies of each shape within `clipping`.
/// Throws `mappack::Aborted` when `progress` says so.
std::shared_ptr<mappack::TGIS_LayerVector> clipLayers(const mappack::ShapeSet& input, const ClippingUnion& clipping,
                                                      const mappack::Progress& progress = {});

}  // namespace qrngis
