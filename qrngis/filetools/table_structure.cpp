#include "qrngis/filetools/table_structure.h"

#include <ranges>

#include "mappack/formats/files.h"
#include "mappack/formats/shapefile.h"
#include "platform/os/replace.h"

namespace qrngis {

using namespace mappack;

namespace {

/// By `FieldType`.
const QStringList typeNames = {"Character", "Numecric", "Float", "logical", "Date"};

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool isBlank(const FieldRow& row) { return row.number == FieldRow::added && row.name.isEmpty(); }

/// A logical or date field takes its one width when none is given.
bool showsWidthOf(const FieldRow& row, const Field& written) {
    const bool fixedWidth = written.type == FieldType::Boolean || written.type == FieldType::Date;
    return row.width == written.width || (fixedWidth && row.width == 0);
}

QString sizeText(int width, int decimals, const Field& field) {
    return field.isNumeric() ? QString("width %1 and decimals %2").arg(width).arg(decimals)
                             : QString("width %1").arg(width);
}

}  // namespace

std::optional<FieldType> fieldTypeNamed(const QString& name) {
    const auto found = std::ranges::find_if(typeNames, [&](const QString& known) { return sameText(known, name); });
    return found == typeNames.end() ? std::nullopt : std::optional(FieldType(found - typeNames.begin()));
}

TableStructure::TableStructure(const os::Path& given) {
    const os::Path table = existingPath(toText(given));
    if (!hasExtension(toText(table), {u".dbf"})) throw Error("The name of a table must end with \".dbf\".");
    const os::Path shp = os::companion(table, ".shp");
    os::recoverFileSet(table);
    if (!os::findFile(shp)) placeholder_.emplace(table);
    shapefile_ = toText(shp);

    const TGIS_LayerSHP layer(shapefile_);
    recordCount_ = std::uint32_t(layer.rowCount());
    for (const Field& field : layer.fields())
        tlDBFInfo.push_back(
            {int(tlDBFInfo.size()) + 1, field.name, typeNames[int(field.type)], field.width, field.decimals});
}

std::optional<QString> TableStructure::refusalOf(const std::vector<FieldRow>& rows) const {
    for (const FieldRow& row : rows) {
        if (!row.name.isEmpty() && !fieldTypeNamed(row.type))
            return QString("wrong field type of \"%1\" (\"%2\" ?)").arg(row.name, row.type) +
                   "\r\r(You can set field type below)\r\rCharacter\rNumecric\rFloat\rLogical\rDate";
        if (row.number != FieldRow::added && !sameText(row.type, original(row).type))
            return QString("The type of the field \"%1\" can't be changed from %2.\rAdd a new field instead.")
                .arg(original(row).name, original(row).type);
    }
    if (std::ranges::all_of(rows, isBlank) && !tlDBFInfo.empty()) return "A table needs at least one field.";

    TGIS_LayerSHP layer(shapefile_);
    const std::vector<int> places = edit(layer, rows);
    const std::vector<Field> written = layer.fieldsToSave();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FieldRow& row = rows[i];
        if (isBlank(row)) continue;
        const Field& field = written.at(std::size_t(places[i]));
        if (showsWidthOf(row, field) && (row.decimals == field.decimals || !field.isNumeric())) continue;
        return QString("The field \"%1\" can't have %2: the table would hold it with %3.\rNothing has been changed.")
            .arg(row.name, sizeText(row.width, row.decimals, field), sizeText(field.width, field.decimals, field));
    }
    return std::nullopt;
}

bool TableStructure::isRedefined(const FieldRow& row) const {
    if (row.number == FieldRow::added) return false;
    const FieldRow& was = original(row);
    return !sameText(row.name, was.name) || row.width != was.width || row.decimals != was.decimals;
}

std::vector<int> TableStructure::edit(TGIS_LayerSHP& layer, const std::vector<FieldRow>& rows) const {
    // Fields are known by their place, as a table may have two of one name. The layer has them in their order.
    std::vector<int> placeOf(tlDBFInfo.size() + 1, -1);
    for (int place = 0; const FieldRow& was : tlDBFInfo)
        if (std::ranges::count(rows, was.number, &FieldRow::number) > 0) placeOf[std::size_t(was.number)] = place++;
    // Names are given up before any is taken, so two fields can trade theirs and a new one can take a deleted one's.
    for (const FieldRow& was : std::views::reverse(tlDBFInfo))
        if (placeOf[std::size_t(was.number)] < 0) layer.deleteField(was.number - 1);

    std::vector<const FieldRow*> redefined;
    for (const FieldRow& row : rows)
        if (isRedefined(row)) redefined.push_back(&row);
    for (const FieldRow* row : redefined)
        if (row->name != original(*row).name)
            layer.renameField(placeOf[std::size_t(row->number)], layer.uniqueFieldName("#"), 0, 0);
    for (const FieldRow* row : redefined)
        layer.renameField(placeOf[std::size_t(row->number)], row->name, row->width, row->decimals);

    std::vector<int> places;
    for (const FieldRow& row : rows) {
        if (isBlank(row))
            places.push_back(-1);
        else if (row.number == FieldRow::added)
            places.push_back(layer.addField({row.name, fieldTypeNamed(row.type).value(), row.width, row.decimals}));
        else
            places.push_back(placeOf[std::size_t(row.number)]);
    }
    return places;
}

std::optional<QStringList> TableStructure::save(const std::vector<FieldRow>& rows) const {
    TGIS_LayerSHP layer(shapefile_);
    const std::vector<int> places = edit(layer, rows);
    if (!layer.isModified()) return std::nullopt;
    // Whole names that a placeholder's side file would keep would be shown by nobody.
    const os::Path fieldFile = os::companion(toPath(shapefile_), ".shp.fld");
    const bool keepsFieldFile = !placeholder_ || os::findFile(fieldFile);
    layer.save();
    if (!keepsFieldFile && os::findFile(fieldFile)) os::removeFile(fieldFile);

    QStringList renamed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FieldRow& row = rows[i];
        if (isBlank(row)) continue;
        const QString& stored = layer.fields().at(std::size_t(places[i])).name;
        if (stored != row.name)
            renamed << QString("The table stores the field \"%1\" as \"%2\".").arg(row.name, stored);
    }
    return renamed;
}

}  // namespace qrngis
