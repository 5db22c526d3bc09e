#include "mappack/formats/gdal_layer.h"

#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <map>

#include "mappack/formats/connection_file.h"
#include "mappack/formats/files.h"
#include "mappack/formats/gdal_support.h"
#include "mappack/formats/wkb.h"
#include "platform/os/replace.h"

namespace mappack {

namespace {

constexpr const char* kGeodatabaseDrivers[] = {"OpenFileGDB", nullptr};

QString classOfDriver(const QString& driver) {
    static const std::map<QString, QString> kClasses = {
        {"DGN", "TGIS_LayerDGN"},          {"DXF", "TGIS_LayerDXF"},          {"CAD", "TGIS_LayerDWG"},
        {"GML", "TGIS_LayerGML"},          {"MapInfo File", "TGIS_LayerMIF"}, {"GPKG", "TGIS_LayerSqlGpkgSqlite"},
        {"OpenFileGDB", "TGIS_LayerFGDB"},
    };
    const auto found = kClasses.find(driver);
    return found == kClasses.end() ? "TGIS_LayerOGR" : found->second;
}

std::vector<OGRLayerH> layersWithGeometry(const GdalDataset& dataset) {
    std::vector<OGRLayerH> layers;
    for (int i = 0; i < GDALDatasetGetLayerCount(dataset.get()); ++i) {
        OGRLayerH layer = GDALDatasetGetLayer(dataset.get(), i);
        if (layer && OGR_L_GetGeomType(layer) != wkbNone) layers.push_back(layer);
    }
    return layers;
}

CoordinateSystem systemOf(OGRLayerH layer) {
    OGRSpatialReferenceH reference = OGR_L_GetSpatialRef(layer);
    if (!reference || (!OSRIsGeographic(reference) && !OSRIsProjected(reference))) return {};
    char* wkt = nullptr;
    const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
    OSRExportToWktEx(reference, &wkt, options);
    const std::unique_ptr<char, decltype(&VSIFree)> owner(wkt, VSIFree);
    return CoordinateSystem::fromWkt(wkt);
}

Field fieldOf(OGRFieldDefnH definition) {
    const QString name = OGR_Fld_GetNameRef(definition);
    const int width = OGR_Fld_GetWidth(definition);
    const int precision = OGR_Fld_GetPrecision(definition);
    switch (OGR_Fld_GetType(definition)) {
        case OFTInteger:
        case OFTInteger64:
            return {name, OGR_Fld_GetSubType(definition) == OFSTBoolean ? FieldType::Boolean : FieldType::Number,
                    width};
        case OFTReal: return {name, FieldType::Float, width, precision > 0 ? precision : kDecimalsOfDouble};
        case OFTDate: return {name, FieldType::Date};
        default: return {name, FieldType::String, width};
    }
}

Value valueOf(OGRFeatureH feature, int field) {
    if (!OGR_F_IsFieldSetAndNotNull(feature, field)) return {};
    switch (OGR_Fld_GetType(OGR_F_GetFieldDefnRef(feature, field))) {
        case OFTInteger:
        case OFTInteger64: return OGR_F_GetFieldAsInteger64(feature, field);
        case OFTReal: return OGR_F_GetFieldAsDouble(feature, field);
        default: return OGR_F_GetFieldAsString(feature, field);
    }
}

Geometry geometryOf(OGRFeatureH feature) {
    OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
    if (!geometry) return {};
    std::unique_ptr<void, decltype(&OGR_G_DestroyGeometry)> plain(nullptr, OGR_G_DestroyGeometry);
    const OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(geometry));
    if (type == wkbTIN || type == wkbPolyhedralSurface || type == wkbTriangle)
        plain.reset(OGR_G_ForceTo(OGR_G_Clone(geometry), wkbMultiPolygon, nullptr));
    else if (OGR_G_HasCurveGeometry(geometry, false))
        plain.reset(OGR_G_GetLinearGeometry(geometry, 0, nullptr));
    if (plain) geometry = plain.get();
    std::string bytes(OGR_G_WkbSizeEx(geometry), '\0');
    OGR_G_ExportToIsoWkb(geometry, wkbNDR, reinterpret_cast<unsigned char*>(bytes.data()));
    return fromWkb(bytes);
}

/// A field that an earlier layer of the file has too is shared with it, unless their types differ.
std::vector<int> addFieldsOf(OGRLayerH source, TGIS_LayerVector& target) {
    OGRFeatureDefnH definition = OGR_L_GetLayerDefn(source);
    std::vector<int> positions;
    for (int i = 0; i < OGR_FD_GetFieldCount(definition); ++i) {
        Field field = fieldOf(OGR_FD_GetFieldDefn(definition, i));
        const int same = target.findField(field.name);
        const bool shared =
            same >= 0 && target.fields()[same].type == field.type && !std::ranges::count(positions, same);
        field.name = field.newName = target.uniqueFieldName(field.name.trimmed().isEmpty() ? "FIELD" : field.name);
        positions.push_back(shared ? same : target.addField(field));
    }
    return positions;
}

void addFeaturesOf(OGRLayerH source, TGIS_LayerVector& target, const Progress& progress) {
    const std::vector<int> positions = addFieldsOf(source, target);
    const CoordinateSystem system = systemOf(source);
    if (!target.coordinateSystem().isKnown()) target.setCoordinateSystem(system);
    const CoordinateTransform transform(system, target.coordinateSystem());

    ProgressMeter meter(progress, OGR_L_GetFeatureCount(source, false));
    OGR_L_ResetReading(source);
    for (std::int64_t count = 0; const GdalFeature feature = nextFeature(source); meter.report(++count)) {
        const Uid uid = target.addShape(transform(geometryOf(feature.get())));
        for (int i = 0; i < std::ssize(positions); ++i) {
            const FieldType type = target.fields()[positions[i]].type;
            target.setValue(uid, positions[i], valueOf(feature.get(), i).converted(type).value_or(Value()));
        }
    }
}

}  // namespace

TGIS_LayerOGR::TGIS_LayerOGR(const QString& path, const Progress& progress) {
    setPath(toText(existingPath(path)));
    namingFile("open", path, [&] {
        os::recoverFileSet(toPath(path));
        read(path, {}, progress);
    });
}

void TGIS_LayerOGR::read(const QString& dataPath, const QString& layerName, const Progress& progress) {
    const GdalDataset dataset = openVectorDataset(dataPath);
    className_ = classOfDriver(GDALGetDriverShortName(GDALGetDatasetDriver(dataset.get())));
    std::vector<OGRLayerH> sources = layersWithGeometry(dataset);
    if (!layerName.isEmpty()) {
        std::erase_if(sources, [&](OGRLayerH source) {
            return layerName.compare(OGR_L_GetName(source), Qt::CaseInsensitive) != 0;
        });
        if (sources.empty()) throw Error(QString("\"%1\" has no layer \"%2\".").arg(dataPath, layerName));
    }
    if (sources.empty()) throw Error("It holds no shapes.");
    for (OGRLayerH source : sources) addFeaturesOf(source, *this, progress);
    setStoredData(data());
}

void TGIS_LayerOGR::save() {
    if (isModified())
        throw Error(
            QString("Cannot save \"%1\": Its format is only read. Export the layer to keep your edits.").arg(path()));
}

TGIS_LayerFGDB::TGIS_LayerFGDB(const QString& connectionFile, const Progress& progress) {
    const ConnectionFile file(connectionFile);
    setPath(file.path());
    namingFile("open", path(), [&] { read(file.requiredPath("Path"), file.required("Layer"), progress); });
}

bool canReadFileGeodatabases() {
    startGdal();
    return GDALGetDriverByName(kGeodatabaseDrivers[0]) != nullptr;
}

QStringList fileGeodatabaseLayers(const QString& folder) {
    const GdalDataset dataset =
        namingFile("open", folder, [&] { return openVectorDataset(folder, kGeodatabaseDrivers); });
    QStringList names;
    for (OGRLayerH layer : layersWithGeometry(dataset)) names << OGR_L_GetName(layer);
    names.sort(Qt::CaseInsensitive);
    return names;
}

}  // namespace mappack
