#include "qrngis/overlay/dissolve.h"

#include "mappack/model/error.h"
#include "mappack/topology/overlay.h"

namespace qrngis {

using namespace mappack;

namespace {

using Group = std::vector<Uid>;

template <class KeyOfRow>
std::vector<Group> groupBy(const TGIS_LayerVector& layer, KeyOfRow keyOf) {
    std::vector<Group> groups;
    std::unordered_map<decltype(keyOf(Row{})), std::size_t> places;
    for (const Uid uid : layer.find()) {
        const auto [entry, isNew] = places.try_emplace(keyOf(layer.rowOf(uid)), groups.size());
        if (isNew) groups.emplace_back();
        groups[entry->second].push_back(uid);
    }
    return groups;
}

std::vector<Group> groupByValue(const TGIS_LayerVector& layer, const Column& values) {
    const auto unlessNull = [&](Row row, auto value) {
        return values.isNull(row) ? std::nullopt : std::optional(value);
    };
    switch (values.type()) {
        case FieldType::String: return groupBy(layer, [&](Row row) { return values.text(row); });
        case FieldType::Float: return groupBy(layer, [&](Row row) { return unlessNull(row, values.real(row)); });
        default: return groupBy(layer, [&](Row row) { return unlessNull(row, values.integer(row)); });
    }
}

Value sumOf(const TGIS_LayerVector& layer, int field, const Group& group) {
    const Column& values = layer.column(field);
    const bool whole = values.type() == FieldType::Number;
    std::int64_t wholeSum = 0;
    double realSum = 0;
    for (const Uid uid : group) {
        const Row row = layer.rowOf(uid);
        if (values.isNull(row)) return {};
        realSum += values.real(row);
        if (whole && __builtin_add_overflow(wholeSum, values.integer(row), &wholeSum))
            throw Error("The sum of the field \"" + layer.fields()[field].name + "\" is too large.");
    }
    return whole ? Value(wholeSum) : Value(realSum);
}

}  // namespace

std::shared_ptr<TGIS_LayerVector> dissolve(const TGIS_LayerVector& source, const DissolveRequest& request,
                                           const Progress& progress) {
    const int unionField = source.fieldIndex(request.unionField);
    std::vector<int> used{unionField};
    for (const QString& name : request.fieldsToSum) used.push_back(source.fieldIndex(name));
    source.data().attributes.load(used);

    auto result =
        std::make_shared<TGIS_LayerVector>(request.resultName, source.coordinateSystem(), source.defaultShapeType());
    for (const int field : used) result->addField(source.fields()[field]);

    const std::vector<Group> groups = groupByValue(source, source.column(unionField));
    Uid merged = result->addShapes(unionGroups(source, groups, progress));
    for (const Group& group : groups) {
        result->setValue(merged, 0, source.value(group.front(), unionField));
        for (int field = 1; field < std::ssize(used); ++field) {
            if (result->fields()[field].name.compare("GEOID", Qt::CaseInsensitive) != 0)
                result->setValue(merged, field, sumOf(source, used[field], group));
        }
        ++merged;
    }
    return result;
}

}  // namespace qrngis
