#include "mappack/formats/layer_file.h"

#include <ogr_srs_api.h>

#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "mappack/formats/connection_file.h"
#include "mappack/formats/files.h"
#include "mappack/formats/gdal_support.h"
#include "mappack/formats/shapefile.h"
#include "mappack/formats/sql_layer.h"
#include "mappack/formats/wkb.h"
#include "platform/os/replace.h"

namespace mappack {

namespace {

struct ReferenceDeleter {
    void operator()(OGRSpatialReferenceH reference) const { OSRRelease(reference); }
};
using GdalReference = std::unique_ptr<void, ReferenceDeleter>;

void writeSqliteFile(const os::Path& connectionFile, const TGIS_LayerVector& layer) {
    const QString name = toText(connectionFile.stem());
    if (name.contains('\n') || name.contains('\r')) throw Error("A layer's name can't hold a line break.");
    const os::Path database = os::companion(connectionFile, ".sqlite");
    writeSqliteLayer(toText(database), name, layer);
    ConnectionFile::write(connectionFile, {"Dialect=SQLITE", "ENGINEOPTIONS=16", "Layer=" + name,
                                           "Sqlite=" + toText(database.filename()), "Storage=Native"});
}

/// The first of GDAL's vector drivers that creates files of that extension; none for shapefiles, which are ours.
GDALDriverH driverFor(const QString& path) {
    const QString extension = QFileInfo(path).suffix();
    if (extension.isEmpty()) return nullptr;
    startGdal();
    for (int i = 0; i < GDALGetDriverCount(); ++i) {
        GDALDriverH driver = GDALGetDriver(i);
        const auto item = [&](const char* key) { return QString(GDALGetMetadataItem(driver, key, nullptr)); };
        if (item(GDAL_DCAP_VECTOR).isEmpty() || item(GDAL_DCAP_CREATE).isEmpty() ||
            QString(GDALGetDriverShortName(driver)) == u"ESRI Shapefile")
            continue;
        const QStringList extensions =
            (item(GDAL_DMD_EXTENSIONS) + ' ' + item(GDAL_DMD_EXTENSION)).split(' ', Qt::SkipEmptyParts);
        if (extensions.contains(extension, Qt::CaseInsensitive)) return driver;
    }
    return nullptr;
}

OGRwkbGeometryType geometryTypeOf(ShapeType type) {
    switch (type) {
        case ShapeType::Point: return wkbPoint;
        case ShapeType::MultiPoint: return wkbMultiPoint;
        case ShapeType::Arc: return wkbMultiLineString;
        case ShapeType::Polygon: return wkbMultiPolygon;
        default: return wkbUnknown;
    }
}

GdalReference referenceOf(const CoordinateSystem& system) {
    if (!system.isKnown()) return nullptr;
    GdalReference reference(OSRNewSpatialReference(nullptr));
    const bool known = (system.epsg() > 0 && OSRImportFromEPSG(reference.get(), system.epsg()) == OGRERR_NONE) ||
                       OSRSetFromUserInput(reference.get(), system.wkt().toUtf8().constData()) == OGRERR_NONE;
    if (!known) throw Error("GDAL does not know its coordinate system.");
    OSRSetAxisMappingStrategy(reference.get(), OAMS_TRADITIONAL_GIS_ORDER);
    return reference;
}

void check(bool done, const char* what) {
    if (!done) throw Error(lastGdalError(what));
}

/// The field type that the driver can create for a field: whole numbers fall back to 32 bits where they fit, else to
/// floats, and dates to text.
OGRFieldType fieldTypeFor(GDALDriverH driver, const TGIS_LayerVector& layer, int field, std::span<const Uid> uids) {
    const QStringList types = QString(GDALGetMetadataItem(driver, GDAL_DMD_CREATIONFIELDDATATYPES, nullptr)).split(' ');
    switch (layer.fields()[field].type) {
        case FieldType::String: return OFTString;
        case FieldType::Float: return OFTReal;
        case FieldType::Boolean: return OFTInteger;
        case FieldType::Date: return types.contains("Date") ? OFTDate : OFTString;
        case FieldType::Number: break;
    }
    if (types.contains("Integer64")) return OFTInteger64;
    const bool fits = std::ranges::all_of(uids, [&](Uid uid) {
        const std::int64_t value = layer.value(uid, field).toInteger();
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    });
    return fits ? OFTInteger : OFTReal;
}

void addFields(GDALDriverH driver, OGRLayerH target, const TGIS_LayerVector& layer, std::span<const Uid> uids) {
    for (int i = 0; i < std::ssize(layer.fields()); ++i) {
        const Field& field = layer.fields()[i];
        const std::unique_ptr<void, decltype(&OGR_Fld_Destroy)> definition(
            OGR_Fld_Create(field.name.toUtf8().constData(), fieldTypeFor(driver, layer, i, uids)), OGR_Fld_Destroy);
        if (field.type == FieldType::Boolean) OGR_Fld_SetSubType(definition.get(), OFSTBoolean);
        if (field.type == FieldType::String) {
            // Wide enough in bytes for every value, so that no format cuts one.
            int width = field.width;
            for (const Uid uid : uids) width = std::max<int>(width, layer.value(uid, i).toText().toUtf8().size());
            OGR_Fld_SetWidth(definition.get(), width);
        }
        check(OGR_L_CreateField(target, definition.get(), true) == OGRERR_NONE, "A field cannot be written.");
    }
}

void setValue(OGRFeatureH feature, int field, const Value& value, FieldType type) {
    if (value.isNull()) return OGR_F_SetFieldNull(feature, field);
    switch (type) {
        case FieldType::String: return OGR_F_SetFieldString(feature, field, value.toText().toUtf8().constData());
        case FieldType::Number: return OGR_F_SetFieldInteger64(feature, field, value.toInteger());
        case FieldType::Float: return OGR_F_SetFieldDouble(feature, field, value.toDouble());
        case FieldType::Boolean: return OGR_F_SetFieldInteger(feature, field, value.toBool());
        case FieldType::Date: {
            const QDate date = value.toDate();
            if (OGR_Fld_GetType(OGR_F_GetFieldDefnRef(feature, field)) != OFTDate)
                return OGR_F_SetFieldString(feature, field, value.toText().toUtf8().constData());
            return OGR_F_SetFieldDateTime(feature, field, date.year(), date.month(), date.day(), 0, 0, 0, 0);
        }
    }
}

void addShapes(OGRLayerH target, const TGIS_LayerVector& layer, std::span<const Uid> uids, OGRwkbGeometryType type,
               const Progress& progress) {
    ProgressMeter meter(progress, std::ssize(uids));
    for (std::int64_t count = 0; const Uid uid : uids) {
        const GdalFeature feature(OGR_F_Create(OGR_L_GetLayerDefn(target)));
        for (int i = 0; i < std::ssize(layer.fields()); ++i)
            setValue(feature.get(), i, layer.value(uid, i), layer.fields()[i].type);
        const QByteArray wkb = toWkb(layer.geometry(uid));
        if (!wkb.isEmpty()) {
            OGRGeometryH geometry = nullptr;
            check(OGR_G_CreateFromWkbEx(wkb.constData(), nullptr, &geometry, wkb.size()) == OGRERR_NONE,
                  "A shape cannot be written.");
            if (type != wkbUnknown) geometry = OGR_G_ForceTo(geometry, type, nullptr);
            OGR_F_SetGeometryDirectly(feature.get(), geometry);
        }
        check(OGR_L_CreateFeature(target, feature.get()) == OGRERR_NONE, "A shape cannot be written.");
        meter.report(++count);
    }
}

void writeWithGdal(GDALDriverH driver, const os::Path& path, const TGIS_LayerVector& layer, const Progress& progress) {
    os::FileSetReplacement replacement(path);
    {
        CPLErrorReset();
        const GdalDataset dataset(GDALCreate(driver, replacement.stage(path).c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        check(dataset != nullptr, "GDAL cannot create it.");
        const GdalReference reference = referenceOf(layer.coordinateSystem());
        const OGRwkbGeometryType type = geometryTypeOf(layer.defaultShapeType());
        // Without it a table of text would lose the shapes.
        const char* const asText[] = {"GEOMETRY=AS_WKT", nullptr};
        const bool isTable = QString(GDALGetDriverShortName(driver)) == u"CSV";
        OGRLayerH target = GDALDatasetCreateLayer(dataset.get(), path.stem().c_str(), reference.get(), type,
                                                  isTable ? const_cast<char**>(asText) : nullptr);
        check(target != nullptr, "GDAL cannot create its layer.");
        const std::vector<Uid> uids = layer.find();
        addFields(driver, target, layer, uids);
        const bool inTransaction = GDALDatasetStartTransaction(dataset.get(), false) == OGRERR_NONE;
        addShapes(target, layer, uids, type, progress);
        if (inTransaction)
            check(GDALDatasetCommitTransaction(dataset.get()) == OGRERR_NONE, "GDAL cannot finish writing it.");
        CPLErrorReset();
    }
    // Closing flushes what is left.
    check(CPLGetLastErrorType() < CE_Failure, "GDAL cannot finish writing it.");
    replacement.commit();
}

}  // namespace

void writeLayerFile(const QString& path, const TGIS_LayerVector& layer, const Progress& progress) {
    if (hasExtension(path, {u".shp"})) return writeShapefile(path, layer, {}, progress);
    namingFile("write", path, [&] {
        const os::Path target = os::resolve(toPath(path));
        if (hasExtension(path, {u".ttkls"})) return writeSqliteFile(target, layer);
        GDALDriverH driver = driverFor(path);
        if (!driver) throw Error("No format that can be written has this extension.");
        writeWithGdal(driver, target, layer, progress);
    });
}

}  // namespace mappack
