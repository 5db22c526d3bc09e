#include "qrngis/overlay/clip.h"

#include "mappack/model/error.h"

namespace qrngis {

using namespace mappack;

ClippingUnion makeUnion(const TGIS_LayerVector& layer, bool selectedOnly, const Progress& progress) {
    const ShapeSet polygons{layer, layer.find({.type = ShapeType::Polygon, .selectedOnly = selectedOnly})};
    if (polygons.uids.empty()) throw Error("Clipping layer does not containt any polygon shape!");
    Geometry area = unionShapes(polygons, progress);
    if (area.isEmpty()) throw Error("Can not create union of polygons - fix clipping layer!");
    return {std::move(area), layer.coordinateSystem()};
}

std::shared_ptr<TGIS_LayerVector> clipLayers(const ShapeSet& input, const ClippingUnion& clipping,
                                             const Progress& progress) {
    const TGIS_LayerVector& layer = input.layer;
    const Geometry area = CoordinateTransform(clipping.system, layer.coordinateSystem())(clipping.area.view());
    if (area.isEmpty())
        throw Error("The clipping polygons reach beyond the coordinate system of \"" + layer.name() + "\".");
    Pieces pieces = clipShapes(input, area, progress);

    auto result =
        std::make_shared<TGIS_LayerVector>(layer.name() + "_clip", layer.coordinateSystem(), layer.defaultShapeType());
    result->importStructure(layer);
    const HeightsAndMeasures heights = heightsOfPieces(pieces, layer);
    const Uid first = result->addShapes(std::move(pieces.geometries), heights);
    result->copyValues(first, layer, pieces.inputUids, result->matchFields(layer));
    return result;
}

}  // namespace qrngis
