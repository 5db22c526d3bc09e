#include "qrngis/overlay/intersect.h"

namespace qrngis {

using namespace mappack;

namespace {

bool holdsPoints(ShapeType type) { return type == ShapeType::Point || type == ShapeType::MultiPoint; }

/// Returns where each field of `overlay` went.
std::vector<int> addOverlayFields(TGIS_LayerVector& result, const TGIS_LayerVector& overlay) {
    std::vector<int> targets;
    for (Field field : overlay.fields()) {
        if (const QString name = result.uniqueFieldName(field.name); name != field.name)
            field.name = field.newName = name;
        targets.push_back(result.addField(field));
    }
    return targets;
}

/// Measures a shape once, however many pieces came from it.
std::vector<double> areasOfSources(const TGIS_LayerVector& layer, const std::vector<Uid>& sources) {
    constexpr std::size_t unseen = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> placeOfRow(layer.rowCount(), unseen);
    std::vector<Uid> distinct;
    const std::vector<Row> rows = layer.rowsOf(sources);
    for (const Row row : rows) {
        if (placeOfRow[row] != unseen) continue;
        placeOfRow[row] = distinct.size();
        distinct.push_back(layer.uidAt(row));
    }
    const std::vector<double> measured = areasAsRepaired(layer, distinct);
    std::vector<double> areas(rows.size());
    std::ranges::transform(rows, areas.begin(), [&](Row row) { return measured[placeOfRow[row]]; });
    return areas;
}

}  // namespace

std::vector<ShapeType> outputTypesFor(ShapeType input, ShapeType overlay) {
    const bool bothPolygons = input == ShapeType::Polygon && overlay == ShapeType::Polygon;
    const bool anyLines = input == ShapeType::Arc || overlay == ShapeType::Arc;
    std::vector types{ShapeType::Point};
    if (bothPolygons || (anyLines && !holdsPoints(input) && !holdsPoints(overlay))) types.push_back(ShapeType::Arc);
    if (bothPolygons) types.push_back(ShapeType::Polygon);
    return types;
}

std::shared_ptr<TGIS_LayerVector> intersectLayers(const ShapeSet& input, const ShapeSet& overlay, ShapeType outputType,
                                                  const Progress& progress) {
    Pieces pieces = intersectShapes(input, overlay, outputType, progress);

    auto result = std::make_shared<TGIS_LayerVector>(input.layer.name() + "_" + overlay.layer.name() + "_intersect",
                                                     input.layer.coordinateSystem(), outputType);
    const HeightsAndMeasures heights = heightsOfPieces(pieces, input.layer, &overlay.layer);
    const Uid first = result->addShapes(std::move(pieces.geometries), heights);
    result->importStructure(input.layer);
    result->copyValues(first, input.layer, pieces.inputUids, result->matchFields(input.layer));
    result->copyValues(first, overlay.layer, pieces.overlayUids, addOverlayFields(*result, overlay.layer));

    const bool fromBoundaries = outputType != ShapeType::Polygon && !holdsPoints(input.layer.defaultShapeType()) &&
                                !holdsPoints(overlay.layer.defaultShapeType());
    const auto addAreas = [&](const char* name, const TGIS_LayerVector& layer, const std::vector<Uid>& shapes) {
        result->setValues(first, result->ensureField({name, FieldType::Float, 10, 4}),
                          fromBoundaries ? std::vector<double>(shapes.size()) : areasOfSources(layer, shapes));
    };
    addAreas("qrninsqmt", input.layer, pieces.inputUids);
    addAreas("qrnovsqmt", overlay.layer, pieces.overlayUids);
    addAreas("qrnptsqmt", *result, result->find());
    return result;
}

}  // namespace qrngis
