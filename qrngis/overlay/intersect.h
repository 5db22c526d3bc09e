#pragma once

#include "mappack/topology/overlay.h"

namespace qrngis {

/// The kinds of shape that intersecting layers of these two kinds can give: points, then lines, then polygons.
std::vector<mappack::ShapeType> outputTypesFor(mappack::ShapeType input, mappack::ShapeType overlay);

/// A new layer in the input's coordinate system with what each input shape has in common with each overlay shape. It
/// has the fields of both, and the areas of the two shapes and of their piece; those are 0 for what was made from
/// boundaries. Throws `mappack::Aborted` when `progress` says so.
std::shared_ptr<mappack::TGIS_LayerVector> intersectLayers(const mappack::ShapeSet& input,
                                                           const mappack::ShapeSet& overlay,
                                                           mappack::ShapeType outputType,
                                                           const mappack::Progress& progress = {});

}  // namespace qrngis
