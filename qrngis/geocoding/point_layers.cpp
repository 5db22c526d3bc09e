#include "qrngis/geocoding/point_layers.h"

#include "mappack/formats/files.h"
#include "mappack/formats/shapefile.h"
#include "mappack/topology/search.h"

namespace qrngis {

using namespace mappack;

namespace {

constexpr int nad83 = 4269, webMercator = 3785;

bool isFinite(Point point) { return std::isfinite(point.x) && std::isfinite(point.y); }

/// Nothing when the layer's coordinate system has no such place.
std::optional<Uid> addPoint(TGIS_LayerVector& layer, LatLon place) {
    const Point point = LatLonToMapPoint(layer.coordinateSystem(), place);
    return isFinite(point) ? std::optional(layer.addShape(Geometry::point(point))) : std::nullopt;
}

/// A scratch layer that shows in the legend; a new one is in the system `epsg`.
TGIS_LayerVector& ensurePointLayer(Workspace& workspace, const QString& name, int epsg) {
    MapDocument& map = workspace.map();
    if (TGIS_LayerVector* found = map.findVector(name)) return *found;
    if (!map.coordinateSystem().isKnown()) map.setCoordinateSystem(CoordinateSystem::fromEpsg(nad83));
    TGIS_LayerVector& layer = EnsureScratchLayer(workspace, name, InLegend::Shown);
    layer.setCoordinateSystem(CoordinateSystem::fromEpsg(epsg));
    layer.setDefaultShapeType(ShapeType::Point);
    return layer;
}

QString geoidAt(const TGIS_LayerVector& layer, LatLon place, const CoordinateSystem& mapSystem) {
    const int field = layer.findField("GEOID");
    const Point point =
        LatLonToMapPoint(layer.coordinateSystem().isKnown() ? layer.coordinateSystem() : mapSystem, place);
    if (field < 0 || !isFinite(point)) return {};
    const std::optional<Uid> uid = shapeContaining(layer, point);
    return uid ? layer.value(*uid, field).toText() : QString();
}

/// As many whole characters as a shapefile's text field takes.
QString fittingText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    qsizetype end = 254;
    if (bytes.size() <= end) return text;
    while ((bytes[end] & 0xC0) == 0x80) --end;
    return QString::fromUtf8(bytes.first(end));
}

Value numberOrNull(const QString& text) {
    constexpr double tooWideForAField = 1e200;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && std::abs(number) < tooWideForAField ? Value(number) : Value();
}

}  // namespace

void AddGeocodedPoint(Workspace& workspace, const T_GeocodeResult& result, EarlierPoints earlier,
                      const TGIS_LayerVector* geoidLayer) {
    const QString geoid = geoidLayer ? geoidAt(*geoidLayer, result.place, workspace.map().coordinateSystem()) : "";
    TGIS_LayerVector& layer = ensurePointLayer(workspace, "_FindAddress", nad83);
    layer.setCaption("address file");
    layer.editStyle([](Style& style) { style.label.field = "GEOID"; });
    if (earlier == EarlierPoints::Discard) layer.clear();
    const std::optional<Uid> uid = addPoint(layer, result.place);
    if (!uid) return;
    const auto set = [&](const Field& field, const Value& value) {
        layer.setValue(*uid, layer.ensureField(field), value);
    };
    set({"ID", FieldType::Number, 10}, *uid);
    set({"REQADDRESS", FieldType::String, 255}, result.requestedAddress);
    set({"FMTADDRESS", FieldType::String, 255}, result.formattedAddress);
    set({"RESULTTYPE", FieldType::String, 255}, result.locationType);
    set({"LAT", FieldType::Float, 10, 4}, result.place.latitude);
    set({"LON", FieldType::Float, 10, 4}, result.place.longitude);
    set({"GEOID", FieldType::String, 255}, geoid);
}

std::unique_ptr<TGIS_LayerVector> newListLayer(const CoordinateSystem& system) {
    auto layer = std::make_unique<TGIS_LayerVector>(QString(), system, ShapeType::Point);
    for (const char* name : {"lat", "lon"}) layer->addField({name, FieldType::Float, 20, 5});
    for (const char* name : {"loc_type", "set_addr", "fmt_addr"}) layer->addField({name, FieldType::String, 254});
    layer->addField({"geocode", FieldType::Float, 20, 5});
    return layer;
}

bool addListPoint(TGIS_LayerVector& layer, const T_GeocodeResult& result) {
    const std::optional<Uid> uid = addPoint(layer, result.place);
    if (!uid) return false;
    layer.setValue(*uid, "lat", result.place.latitude);
    layer.setValue(*uid, "lon", result.place.longitude);
    layer.setValue(*uid, "loc_type", fittingText(result.locationType));
    layer.setValue(*uid, "set_addr", fittingText(result.requestedAddress));
    layer.setValue(*uid, "fmt_addr", fittingText(result.formattedAddress));
    layer.setValue(*uid, "geocode", numberOrNull(result.extraText));
    return true;
}

std::shared_ptr<TGIS_LayerVector> saveListLayer(const TGIS_LayerVector& layer, const os::Path& shapefile) {
    writeShapefile(toText(shapefile), layer);
    for (const char* leftOver : {".fld", ".~shp", ".~shx", ".~dbf", ".~prj", ".~fld"}) {
        std::error_code harmless;
        std::filesystem::remove(os::companion(shapefile, leftOver), harmless);
    }
    auto saved = std::make_shared<TGIS_LayerSHP>(toText(shapefile));
    saved->setName(toText(shapefile.filename()));
    return saved;
}

int addPlaces(Workspace& workspace, const QString& layerName, const std::vector<T_AIPlace>& places) {
    TGIS_LayerVector& layer = ensurePointLayer(workspace, layerName, webMercator);
    layer.editStyle([](Style& style) {
        style.label.field = "_NAME";
        style.marker.size = "SIZE:12pt";
        style.marker.style = MarkerStyle::Circle;
    });
    const int name = layer.ensureField({"_NAME", FieldType::String, 255});
    const int latitude = layer.ensureField({"_LATITUDE", FieldType::Float, 3, 8});
    const int longitude = layer.ensureField({"_LONGITUDE", FieldType::String, 3, 8});
    int added = 0;
    for (const T_AIPlace& found : places) {
        const std::optional<Uid> uid = found.isLocated() ? addPoint(layer, found.place) : std::nullopt;
        if (!uid) continue;
        layer.setValue(*uid, name, found.name);
        layer.setValue(*uid, latitude, found.place.latitude);
        layer.setValue(*uid, longitude, found.place.longitude);
        ++added;
    }
    return added;
}

}  // namespace qrngis
