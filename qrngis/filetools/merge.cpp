#include "qrngis/filetools/merge.h"

#include <deque>

#include "mappack/formats/shapefile.h"
#include "mappack/model/error.h"

namespace qrngis {

using namespace mappack;

namespace {

constexpr int shiftJis = 932;

using Sources = std::deque<TGIS_LayerSHP>;

void widenToHold(Field& field, const Field& other) {
    if (field.type != other.type)
        field.type = field.isNumeric() && other.isNumeric() ? FieldType::Float : FieldType::String;
    field.width = std::max(field.width, other.width);
    field.decimals = std::max(field.decimals, other.decimals);
}

std::vector<Field> fieldsOfAll(const Sources& sources) {
    std::vector<Field> fields;
    for (const TGIS_LayerSHP& source : sources) {
        for (const Field& field : source.fields()) {
            const auto known = std::ranges::find_if(
                fields, [&](const Field& other) { return other.name.compare(field.name, Qt::CaseInsensitive) == 0; });
            if (known != fields.end())
                widenToHold(*known, field);
            else if (field.name.compare("UID", Qt::CaseInsensitive) != 0)
                fields.push_back(field);
        }
    }
    return fields;
}

void append(TGIS_LayerVector& merged, const TGIS_LayerVector& source, const std::vector<Uid>& shapes) {
    Uid copy = merged.copyShapes(source, shapes);
    for (const Uid original : shapes) {
        if (merged.geometry(copy++).isEmpty() && !source.geometry(original).isEmpty())
            throw Error(QString("Shape %1 of \"%2\" lies outside the area of the first file's coordinate system.")
                            .arg(QString::number(original), source.path()));
    }
}

}  // namespace

MergeOutcome mergeShapefiles(const MergeRequest& request, const std::function<void(int)>& starting,
                             const Progress& progress) {
    if (request.sources.isEmpty()) throw Error("Add the files to merge first.");
    Sources sources;
    for (const QString& path : request.sources) {
        if (starting) starting(int(sources.size()));
        sources.emplace_back(path, shiftJis, progress);
        if (sources.back().fields().size() != sources.front().fields().size()) return MergeOutcome::DifferentFieldCount;
    }

    TGIS_LayerVector merged({}, sources.front().coordinateSystem(), sources.front().defaultShapeType());
    for (const Field& field : fieldsOfAll(sources)) merged.addField(field);
    for (; !sources.empty(); sources.pop_front())
        append(merged, sources.front(), sources.front().find({.condition = request.query}, progress));
    writeShapefile(request.output, merged, {.codePage = shiftJis}, progress);
    return MergeOutcome::Merged;
}

}  // namespace qrngis
