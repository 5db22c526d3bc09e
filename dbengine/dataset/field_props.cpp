#include "dbengine/dataset/field_props.h"

#include <algorithm>
#include <array>
#include <limits>

#include "dbengine/dataset/engine.h"

namespace dbengine {
namespace {

constexpr int widestNumber = 20;
constexpr int mostDecimals = 18;
constexpr int widestText = 254;

std::string joined(const std::string& name, const TDbfFieldDesc& field, const std::string& separator) {
    return name + separator + field.type + separator + std::to_string(field.length) + separator +
           std::to_string(field.decimals);
}

bool isOneOf(char type, std::string_view types) { return types.find(type) != std::string_view::npos; }

/// Other programs write fields such as N(24,15), which at 20 characters would overflow from 10000 on.
bool canBeNarrowed(const TDbfFieldDesc& field) {
    constexpr int ampleWholePart = std::numeric_limits<double>::digits10 + 1;
    const int wholePartLeft = widestNumber - std::min(field.decimals, mostDecimals);
    return field.type == 'N' && wholePartLeft >= std::min(field.length - field.decimals, ampleWholePart);
}

TDbfFieldDesc corrected(TDbfFieldDesc field) {
    if (!isOneOf(field.type, "CDFLMN")) field.type = 'C';
    if (field.type == 'C' && field.length > widestText) field.decimals = 0;
    if (field.type == 'C') field.length = std::clamp(field.length, 1, widestText);
    if (field.isNumeric()) {
        field.length = std::clamp(field.length, 1, canBeNarrowed(field) ? widestNumber : maxFieldLength);
        const int roomForDecimals = std::max(field.length - 2, 0);
        field.decimals = std::clamp(field.decimals, 0, std::min(roomForDecimals, mostDecimals));
    }
    return field;
}

}  // namespace

std::optional<TDbfFieldDesc> ParseFieldLine(std::string_view line) {
    if (std::ranges::count(line, ',') != 3) return std::nullopt;
    std::array<std::string_view, 4> items;
    for (std::string_view& item : items) {
        const std::size_t end = std::min(line.find(','), line.size());
        item = trim(line.substr(0, end));
        line.remove_prefix(std::min(end + 1, line.size()));
    }
    return TDbfFieldDesc{.name = std::string(items[0].substr(0, maxFieldNameLength)),
                         .type = items[1].empty() ? ' ' : UpCaseChar(items[1].front()),
                         .length = StrToIntDb(items[2]),
                         .decimals = StrToIntDb(items[3])};
}

std::string fieldLine(const TDbfFieldDesc& field) {
    std::string name = field.name;
    std::ranges::transform(name, name.begin(), LoCaseChar);
    return joined(name, field, ", ");
}

TDbfFieldDesc CorrectFieldDef(TDbfFieldDesc field, const std::string& dataSetName) {
    if (isOneOf(field.type, "BGP")) field.type = 'M';
    const TDbfFieldDesc result = corrected(field);
    if (result != field) {
        ShowEngineMessage("Invalid field definition for " + dataSetName + ": " +
                          ansiToUtf8(joined(field.name, field, ",")) +
                          ". Will use corrected definition: " + ansiToUtf8(joined(result.name, result, ",")));
    }
    return result;
}

}  // namespace dbengine
