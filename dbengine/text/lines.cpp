#include "dbengine/text/lines.h"

#include <algorithm>

#include "dbengine/base/strings.h"
#include "dbengine/text/delimiters.h"

namespace dbengine {
namespace {

template <class ValueOf>
std::string delimitedLine(std::span<const TDbfFieldDesc> fields, ValueOf valueOf) {
    std::string line;
    bool separate = false;
    int n = 0;
    for (const TDbfFieldDesc& field : fields) {
        ++n;
        if (separate) line += FieldSeparator;
        separate = !field.isMemo();
        if (separate) line += valueOf(field, n);
    }
    return line;
}

}  // namespace

std::string delimitedNames(std::span<const TDbfFieldDesc> fields) {
    return delimitedLine(fields, [](const TDbfFieldDesc& field, int) { return inQuotes(field.name); });
}

std::string delimitedValues(const Record& record) {
    const bool onlyColumn = std::ranges::count(record.fields(), false, &TDbfFieldDesc::isMemo) == 1;
    return delimitedLine(record.fields(), [&](const TDbfFieldDesc& field, int n) {
        const std::string_view stored = record.stored(n);
        if (field.type == 'C') return inQuotes(trimRight(stored));
        if (field.type == 'L') return std::string(stored);
        const std::string_view value = field.type == 'D' ? trimRight(stored) : trimLeft(stored);
        // Some programs store a decimal comma, and an empty line is no record.
        const bool needsQuotes = value.find(FieldSeparator) != std::string_view::npos || (value.empty() && onlyColumn);
        return needsQuotes ? inQuotes(value) : std::string(value);
    });
}

std::string inQuotes(std::string_view text) {
    std::string result(1, QuoteChar);
    for (const char c : text) result.append(c == QuoteChar ? 2 : 1, c);
    return result + QuoteChar;
}

}  // namespace dbengine
