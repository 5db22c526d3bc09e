#include "qrngis/filetools/point_shapefile.h"

#include <cmath>

#include "mappack/formats/dbf_file.h"
#include "mappack/formats/files.h"
#include "mappack/formats/shapefile.h"
#include "mappack/formats/table_file.h"
#include "mappack/formats/text_encoding.h"
#include "mappack/model/column_numbers.h"

namespace qrngis {

using namespace mappack;

namespace {

/// A cell as the table holds it: a number field may hold text that can't be read as a number.
QString storedText(const os::Path& table, std::int64_t record, int field) {
    const DbfFile file(table, {});
    TextCodec codec(file.encoding());
    const std::string_view text = codec.decode(file.cell(std::size_t(record - 1), file.storedFields().at(field)));
    return QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
}

/// One of the two coordinate columns.
class Degrees {
public:
    Degrees(const os::Path& table, const TableFile& file, int position, const char* meaning, double limit)
        : table_(table), file_(file), field_(position - 1), meaning_(meaning), limit_(limit) {
        if (position < 1 || position > std::ssize(file.table.fields()))
            throw Error(QString("The table has no column %1 to take the %2 from.").arg(position).arg(meaning));
    }

    double at(std::size_t row) const {
        const Column& column = file_.table.column(field_);
        const double degrees = numberOrNan(column, row);
        if (std::abs(degrees) <= limit_) return degrees;
        const std::int64_t record = file_.recordNumbers[row];
        const QString text = column.isNull(row) ? storedText(table_, record, field_) : column.value(row).toText();
        throw Error(QString("Row %1: \"%2\" in the field %3 is not a %4.")
                        .arg(QString::number(record), text, file_.table.field(field_).name, meaning_));
    }

private:
    os::Path table_;
    const TableFile& file_;
    int field_;
    QString meaning_;
    double limit_;
};

Field layerFieldFor(const Field& field) {
    switch (field.type) {
        case FieldType::String: return {field.name, field.type, 255};
        case FieldType::Float: return {field.name, field.type, 10, 10};
        case FieldType::Date: return {field.name, field.type, 12};
        default: return {field.name, field.type, 10};
    }
}

void addPoints(TGIS_LayerVector& layer, const TableFile& file, const PointTableRequest& request) {
    const os::Path table = existingPath(toText(request.table));
    const Degrees latitude(table, file, request.latitudeColumn, "latitude", 90);
    const Degrees longitude(table, file, request.longitudeColumn, "longitude", 360);
    GeometryTable points;
    for (std::size_t row = 0; row < file.table.rowCount(); ++row) {
        const double y = latitude.at(row);
        points.append(Geometry::point({longitude.at(row), y}));
    }
    layer.addShapes(std::move(points));
}

void addValues(TGIS_LayerVector& layer, const TableFile& file, const Progress& progress) {
    const AttributeTable& table = file.table;
    ProgressMeter meter(progress, std::ssize(table.fields()));
    for (int field = 0; field < std::ssize(table.fields()); ++field) {
        meter.report(field);
        if (file.foreign[field] || layer.findField(table.field(field).name) >= 0) continue;
        const int target = layer.addField(layerFieldFor(table.field(field)));
        const Column& values = table.column(field);
        for (Row row = 0; row < table.rowCount(); ++row) layer.setValue(layer.uidAt(row), target, values.value(row));
    }
}

}  // namespace

void createPointShapefile(const PointTableRequest& request, const Progress& progress) {
    const TableFile file = readDbfTable(toText(request.table));
    const bool replacesTable = os::sameFile(os::resolve(request.table), os::companion(request.output, ".dbf"));
    if (replacesTable && std::ranges::count(file.foreign, true) > 0)
        throw Error("The shapefile would take the place of the table and lose its memos. Give it another name.");

    TGIS_LayerVector points("_createPointShape", CoordinateSystem::fromEpsg(4269), ShapeType::Point);
    addPoints(points, file, request);
    addValues(points, file, progress);
    writeShapefile(toText(request.output), points, {}, progress);
}

}  // namespace qrngis
