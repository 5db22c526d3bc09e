#include "qrngis/maptools/drawing_layers.h"

#include "mappack/model/error.h"
#include "qrngis/workspace/geodesy.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {

using namespace mappack;

namespace {

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

TGIS_LayerVector& drawingLayer(const MapDocument& map, const QString& name) {
    TGIS_LayerVector* layer = map.findVector(name);
    if (!layer || !isDrawingLayerName(name)) throw Error("There is no drawing layer \"" + name + "\".");
    return *layer;
}

void describe(TGIS_LayerVector& layer, Uid uid, const Attribute& attribute) {
    EnsureGeoFields(layer, attribute.field);
    const GeometryView shape = layer.geometry(uid);
    if (shape.isEmpty()) throw Error("The shape lies outside the world.");
    const LatLon first = MapPointToLatLon(layer.coordinateSystem(), shape.points.front());
    layer.setValue(uid, "geoid", uid);
    layer.setValue(uid, "latitude", first.latitude);
    layer.setValue(uid, "longitude", first.longitude);
    if (!isBlank(attribute.field)) layer.setValue(uid, attribute.field, attribute.value);
}

}  // namespace

bool LayerNameExists(const MapDocument& map, const QString& name) { return map.find(name) != nullptr; }

QString MakeUniqueLayerName(const MapDocument& map, const QString& prefix) {
    int number = 1;
    while (LayerNameExists(map, prefix + QString::number(number))) ++number;
    return prefix + QString::number(number);
}

void EnsureGeoFields(TGIS_LayerVector& layer, const QString& nameField) {
    layer.ensureField({"geoid", FieldType::Number, 10});
    layer.ensureField({"latitude", FieldType::Float, 5, 4});
    layer.ensureField({"longitude", FieldType::Float, 5, 4});
    if (!isBlank(nameField)) layer.ensureField({nameField, FieldType::String, 255});
}

void CreatePoint(const MapDocument& map, const QString& layerName, const Attribute& attribute, Point point) {
    TGIS_LayerVector& layer = drawingLayer(map, layerName);
    const CoordinateTransform toLayer(map.coordinateSystem(), layer.coordinateSystem());
    describe(layer, layer.addShape(toLayer(Geometry::point(point).view())), attribute);
}

void SaveNewLine(const MapDocument& map, const QString& layerName, const Attribute& attribute,
                 const std::vector<Point>& vertices) {
    TGIS_LayerVector& layer = drawingLayer(map, layerName);
    describe(layer, AddLineShape(map, layer, vertices), attribute);
}

void SaveNewPolygon(const MapDocument& map, const QString& layerName, const Attribute& attribute,
                    const std::vector<Point>& vertices) {
    TGIS_LayerVector& layer = drawingLayer(map, layerName);
    const Uid uid = AddPolygonShape(map, layer, vertices, true);
    if (!isBlank(attribute.field) && !attribute.value.isEmpty()) describe(layer, uid, attribute);
}

}  // namespace qrngis
