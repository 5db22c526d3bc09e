#include "qrngis/query/row_shapes.h"

#include "mappack/model/condition.h"
#include "mappack/model/error.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {

using namespace mappack;

namespace {

struct Key {
    int column;
    QString name;  ///< As a condition calls it.
};

Key keyOf(const QueryResult& result) {
    for (const auto& [header, name] : {std::pair("GEOID", "GEOID"), {"UID", "GIS_UID"}, {"GIS_UID", "GIS_UID"}})
        if (const int column = result.findColumn(header); column >= 0) return {column, name};
    return {0, result.field(0).name};
}

/// `field` is the layer's field behind the key column, or -1.
bool keepsItsRecord(const QueryResult& result, int row, const Key& key, const TGIS_LayerVector& layer, int field) {
    const Uid uid = result.uid(row);
    return field >= 0 && layer.contains(uid) && layer.value(uid, field).toText() == result.text(row, key.column);
}

QHash<QString, Uid> firstShapesByKey(const TGIS_LayerVector& layer, const Key& key) {
    QHash<QString, Uid> shapes;
    for (const Uid uid : layer.find())
        if (Uid& first = shapes[layer.value(uid, key.name).toText()]; first == 0) first = uid;
    return shapes;
}

}  // namespace

std::vector<Uid> shapesOfRows(const QueryResult& result, const TGIS_LayerVector& layer) {
    if (result.columnCount() == 0) return std::vector<Uid>(result.rowCount());
    std::vector<Uid> uids;
    const Key key = keyOf(result);
    const int field = layer.findField(result.field(key.column).name);
    std::optional<QHash<QString, Uid>> byKey;
    for (int row = 0; row < result.rowCount(); ++row) {
        if (keepsItsRecord(result, row, key, layer, field)) {
            uids.push_back(result.uid(row));
        } else {
            if (!byKey) byKey = firstShapesByKey(layer, key);
            uids.push_back(byKey->value(result.text(row, key.column)));
        }
    }
    return uids;
}

void highlightRow(Workspace& workspace, const QueryResult& result, int row, const TGIS_LayerVector& layer) {
    if (row < 0 || row >= result.rowCount()) throw Error("No row is selected.");
    const Key key = keyOf(result);
    if (keepsItsRecord(result, row, key, layer, layer.findField(result.field(key.column).name)))
        return HighlightElement(workspace, layer, result.uid(row));
    HighlightShapeByQuery(workspace, "_HiliteElement", layer,
                          quotedName(key.name) + '=' + quotedText(result.text(row, key.column)));
}

void highlightAllRows(Workspace& workspace, const QueryResult& result, const TGIS_LayerVector& layer) {
    std::vector<Uid> uids = shapesOfRows(result, layer);
    std::erase_if(uids, [&](Uid uid) { return uid == 0 || layer.geometry(uid).isEmpty(); });
    TGIS_LayerVector& scratch = freshScratchLayer(workspace, "_HiliteAllQueryElement");
    if (uids.empty()) throw Error("No listed row has a shape in this layer.");
    scratch.importStructure(layer);
    const GeometryView first = scratch.geometry(scratch.copyShapes(layer, uids));
    TGIS_ViewerWnd& viewer = workspace.viewer();
    if (dimensionOf(first.type) > 0) return zoomToShape(viewer, first);
    // A point has no extent to fill the view; the points have one together, unless they are all in one place.
    const Extent all = scratch.extent();
    if (all.width() == 0 && all.height() == 0) return zoomToShape(viewer, Geometry::point(all.centre()));
    viewer.setVisibleExtent(all);
    viewer.setZoom(viewer.zoom() * 0.7);
}

}  // namespace qrngis
