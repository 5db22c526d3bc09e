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

/// The fields of all sources, matched by name, and where each field of each source goes; -1 for UID. A source's own
/// fields of one name stay apart, the later ones named as a shapefile names them.
struct MergedFields {
    std::vector<Field> fields;
    std::vector<std::vector<int>> targets;
};

QString distinctName(const QString& name, const QStringList& taken) {
    QString candidate = name;
    for (int n = 1; taken.contains(candidate, Qt::CaseInsensitive); ++n) {
        const QString suffix = "_" + QString::number(n);
        candidate = name.left(10 - suffix.size()) + suffix;
    }
    return candidate;
}

MergedFields fieldsOfAll(const Sources& sources) {
    MergedFields merged;
    for (const TGIS_LayerSHP& source : sources) {
        QStringList names;
        for (const Field& field : source.fields()) names << distinctName(field.name, names);
        std::vector<int>& targets = merged.targets.emplace_back();
        for (int i = 0; i < std::ssize(names); ++i) {
            const auto known = std::ranges::find_if(merged.fields, [&](const Field& other) {
                return other.name.compare(names[i], Qt::CaseInsensitive) == 0;
            });
            if (known != merged.fields.end()) {
                widenToHold(*known, source.fields()[i]);
                targets.push_back(int(known - merged.fields.begin()));
            } else if (names[i].compare("UID", Qt::CaseInsensitive) != 0) {
                Field field = source.fields()[i];
                if (field.name != names[i]) field.name = field.newName = names[i];
                merged.fields.push_back(field);
                targets.push_back(int(merged.fields.size()) - 1);
            } else {
                targets.push_back(-1);
            }
        }
    }
    return merged;
}

void append(TGIS_LayerVector& merged, const TGIS_LayerVector& source, const std::vector<Uid>& shapes,
            std::span<const int> targets) {
    Uid copy = merged.copyShapes(source, shapes, targets);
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
    const MergedFields fields = fieldsOfAll(sources);
    for (const Field& field : fields.fields) merged.addField(field);
    for (std::size_t i = 0; !sources.empty(); sources.pop_front(), ++i)
        append(merged, sources.front(), sources.front().find({.condition = request.query}, progress),
               fields.targets[i]);
    writeShapefile(request.output, merged, {.codePage = shiftJis}, progress);
    return MergeOutcome::Merged;
}

}  // namespace qrngis
