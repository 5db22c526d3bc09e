#pragma once

#include "mappack/model/layer_vector.h"

// Topology for whole layers, on all cores, with results in a fixed order. To make a layer of a result:
//
//     const Uid first = result.addShapes(std::move(pieces.geometries));
//     result.copyValues(first, input, pieces.inputUids, result.matchFields(input));
namespace mappack {

/// Some shapes of a layer: `{layer, layer.find()}`.
struct ShapeSet {
    const TGIS_LayerVector& layer;
    std::vector<Uid> uids;
};

/// Non-empty results in the input layer's coordinate system, with the shapes that each came from.
struct Pieces {
    GeometryTable geometries;
    std::vector<Uid> inputUids;
    /// Empty after `clipShapes`.
    std::vector<Uid> overlayUids;
};

/// Intersects every input shape with every overlay shape: in the order of `input.uids` and, for each, in the overlay's
/// layer order. The overlay is converted to the input's coordinate system. By `output`:
/// - `Polygon`: the area that the two have in common;
/// - `Arc`: the lines in common, a polygon counting as its boundary;
/// - `Point`: the points in common if either shape is a point or multipoint, else their `crossingPoints`.
Pieces intersectShapes(const ShapeSet& input, const ShapeSet& overlay, ShapeType output, const Progress& progress = {});

/// What lies within the polygon `area` of each input shape, of that shape's own dimension. `area` is in the input's
/// coordinate system.
Pieces clipShapes(const ShapeSet& input, GeometryView area, const Progress& progress = {});

/// The heights and measures of pieces, for `TGIS_LayerVector::addShapes`: each vertex takes those of the nearest point
/// on the outline of the shapes it came from that have them, the input shape's where both are as near. Empty, at no
/// cost, when neither layer has any.
HeightsAndMeasures heightsOfPieces(const Pieces& pieces, const TGIS_LayerVector& input,
                                   const TGIS_LayerVector* overlay = nullptr);

/// One row for each group, holding the `unionOf` its shapes; it is empty if they all are.
GeometryTable unionGroups(const TGIS_LayerVector& layer, std::span<const std::vector<Uid>> groups,
                          const Progress& progress = {});

/// The `areaAsRepaired` of each shape, on all cores.
std::vector<double> areasAsRepaired(const TGIS_LayerVector& layer, std::span<const Uid> uids);

/// The `unionOf` the shapes.
Geometry unionShapes(const ShapeSet& shapes, const Progress& progress = {});

}  // namespace mappack
