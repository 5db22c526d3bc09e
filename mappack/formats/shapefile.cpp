#include "mappack/formats/shapefile.h"

#include <numeric>

#include "mappack/formats/dbf_writer.h"
#include "mappack/formats/files.h"
#include "mappack/formats/shp_format.h"
#include "mappack/formats/shp_writer.h"
#include "mappack/formats/side_files.h"

namespace mappack {

namespace {

constexpr const char* kMainFiles[] = {".shp", ".shx", ".dbf"};
constexpr const char* kFieldFile = ".shp.fld";
/// Other programs' spatial indexes, which would mislead them about new shapes.
constexpr const char* kSpatialIndexes[] = {".qix", ".sbn", ".sbx"};

std::vector<std::int64_t> stampOf(const os::Path& shp) {
    std::vector<std::int64_t> stamp;
    for (const char* extension : kMainFiles) {
        const auto file = os::findFile(os::companion(shp, extension));
        stamp.push_back(file ? static_cast<std::int64_t>(os::fileSize(*file)) : -1);
        stamp.push_back(file ? os::modificationTime(*file).time_since_epoch().count() : 0);
    }
    return stamp;
}

CoordinateSystem readProjection(const os::Path& shp) {
    const auto prj = os::findFile(os::companion(shp, ".prj"));
    if (!prj) return {};
    const QString wkt = readTextFile(*prj);
    try {
        return CoordinateSystem::fromWkt(wkt);
    } catch (const Error&) {
        // Plans in local coordinates and old projection files are still worth showing.
        return {};
    }
}

/// The new files of a shapefile, until they take the place of the old ones.
class StagedShapefile {
public:
    explicit StagedShapefile(const os::Path& shp) : shp_(shp), replacement_(shp) {}

    void writeShapes(const ShpContent& content, const Progress& progress) {
        writeShp(replacement_.stage(shp_), stage(".shx"), content, progress);
        for (const char* extension : kSpatialIndexes) drop(extension);
    }

    void writeTable(const DbfWriter& writer, std::span<const std::uint8_t> deleted) {
        writer.write(stage(".dbf"), deleted);
        writeText(kFieldFile, fieldFileText(writer.writtenFields()));
    }

    /// Empty text removes the file.
    void writeText(const char* extension, const std::string& text) {
        if (text.empty())
            drop(extension);
        else
            os::writeFile(stage(extension), text);
    }

    void commit() {
        // Fails while another program keeps writers off the table, and keeps them off until the swap is done.
        os::File claim;
        if (const auto dbf = os::findFile(os::companion(shp_, ".dbf")))
            claim = os::File::open(*dbf, os::Access::ReadWrite, os::Share::DenyWrite);
        replacement_.commit();
    }

private:
    os::Path stage(const char* extension) const { return replacement_.stage(os::companion(shp_, extension)); }
    void drop(const char* extension) { replacement_.drop(os::companion(shp_, extension)); }

    os::Path shp_;
    os::FileSetReplacement replacement_;
};

}  // namespace

TGIS_LayerSHP::TGIS_LayerSHP(const QString& path, int assumedCodePage, const Progress& progress)
    : assumedCodePage_(assumedCodePage) {
    namingFile("open", path, [&] {
        os::recoverFileSet(toPath(path));
        const os::Path shp = existingPath(path);
        setPath(toText(shp));
        setCoordinateSystem(readProjection(shp));
        load(nullptr, progress);
    });
}

void TGIS_LayerSHP::load(std::shared_ptr<GeometryTable> sameGeometries, const Progress& progress) {
    const os::Path shp = toPath(path());
    const std::vector<std::int64_t> stamp = stampOf(shp);
    VectorData data{sameGeometries};
    if (!sameGeometries) {
        const ShpFile file(shp);
        data.geometries = std::make_shared<GeometryTable>(file.readGeometries(progress));
        if (HeightsAndMeasures heights = file.readHeights(progress); !heights.isEmpty())
            data.heights = std::make_shared<const HeightsAndMeasures>(std::move(heights));
        typeCode_ = file.typeCode();
        setDefaultShapeType(shp::typeOfCode(typeCode_));
    } else {
        data.heights = this->data().heights;
    }
    const std::size_t rows = data.geometries->size();

    std::shared_ptr<const DbfFile> table;
    if (const auto dbf = os::findFile(os::companion(shp, ".dbf"))) {
        table = std::make_shared<DbfFile>(*dbf, TextEncoding::ofCodePage(assumedCodePage_));
        if (table->recordCount() != rows)
            throw Error(
                QString("It has %1 shapes, but its dBASE table has %2 records.").arg(rows).arg(table->recordCount()));
        std::vector<Field> fields = table->fields();
        applyFieldFile(fields, toText(os::companion(shp, kFieldFile)));
        data.attributes = AttributeTable(std::move(fields), table, rows);
        data.deleted.resize(rows);
        for (std::size_t row = 0; row < rows; ++row) {
            data.deleted[row] = table->isDeleted(row);
            if (data.deleted[row] && !sameGeometries) data.geometries->erase(row);
        }
    } else {
        data.attributes.addRows(rows);
    }
    table_ = table;
    stamp_ = stamp;
    setStoredData(std::move(data), sameGeometries != nullptr);
}

void TGIS_LayerSHP::save() {
    if (!isModified()) return;
    namingFile("save", path(), [&] {
        writeEdits();
        load(shapesChanged() ? nullptr : data().geometries, {});
    });
}

TGIS_LayerSHP::Dimensions TGIS_LayerSHP::dimensions() const {
    if (!shp::hasHeights(typeCode_) && !shp::hasMeasures(typeCode_)) return {};
    // The layer holds them too, as they were read.
    if (stampOf(toPath(path())) != stamp_) return {};
    return {std::make_unique<ShpFile>(toPath(path())), storedRowCount()};
}

std::vector<Field> TGIS_LayerSHP::fieldsToSave() const {
    const std::vector<Row> rows = rowsToSave();
    return DbfWriter(data().attributes, rows, table_ ? table_->encoding() : TextEncoding::utf8(), table_.get())
        .writtenFields();
}

std::vector<Row> TGIS_LayerSHP::rowsToSave() const {
    std::vector<Row> rows(rowCount());
    std::iota(rows.begin(), rows.end(), 0);
    if (shapesChanged()) std::erase_if(rows, [&](Row row) { return data().deleted[row]; });
    return rows;
}

void TGIS_LayerSHP::writeEdits() const {
    const os::Path shp = toPath(path());
    if (stampOf(shp) != stamp_)
        throw Error("Its files have changed since it was opened. Export the layer to keep your edits.");

    StagedShapefile staged(shp);
    const std::vector<Row> rows = rowsToSave();
    if (shapesChanged()) {
        const ShpFile original(shp);
        staged.writeShapes(
            {*data().geometries, rows, {{}, {}}, defaultShapeType(), &original, storedRowCount(), data().heights.get()},
            {});
    }
    // A new table is UTF-8, like every other that is written anew; an old one keeps its encoding where it can.
    const TextEncoding encoding = table_ ? table_->encoding() : TextEncoding::utf8();
    const DbfWriter writer(data().attributes, rows, encoding, table_.get());
    staged.writeTable(writer, data().deleted);
    if (!table_ || writer.encoding() != encoding) staged.writeText(".cpg", writer.encoding().cpgText());
    staged.commit();
}

bool isShapefileNameTaken(const QString& path) {
    return os::findFile(toPath(path)) ||
           (hasExtension(path, {u".shp"}) && os::findFile(os::companion(toPath(path), ".dbf")));
}

void writeShapefile(const QString& path, const TGIS_LayerVector& layer, const ShapefileOptions& options,
                    const Progress& progress) {
    namingFile("write", path, [&] {
        if (!hasExtension(path, {u".shp"})) throw Error("The name of a shapefile must end with \".shp\".");
        const std::vector<Row> rows = layer.rowsOf(options.uids ? *options.uids : layer.find());
        const CoordinateSystem system = options.system.value_or(layer.coordinateSystem());
        const ShapeType emptyType =
            options.emptyType != ShapeType::Unknown ? options.emptyType : layer.defaultShapeType();
        const VectorData& data = layer.data();
        const DbfWriter writer(data.attributes, rows, TextEncoding::ofCodePage(options.codePage));
        const auto* file = dynamic_cast<const TGIS_LayerSHP*>(&layer);
        TGIS_LayerSHP::Dimensions original = file ? file->dimensions() : TGIS_LayerSHP::Dimensions();
        // Without any of the file's records, the file written takes the type of the shapes asked for.
        if (std::ranges::none_of(rows, [&](Row row) { return row < original.rows; })) original = {};

        StagedShapefile staged(os::resolve(toPath(path)));
        staged.writeShapes({*data.geometries,
                            rows,
                            {layer.coordinateSystem(), system},
                            emptyType,
                            original.file.get(),
                            original.rows,
                            data.heights.get()},
                           progress);
        staged.writeTable(writer, data.deleted);
        staged.writeText(".cpg", writer.encoding().cpgText());
        staged.writeText(".prj", system.esriWkt().toStdString());
        staged.commit();
    });
}

}  // namespace mappack
