#include "dbengine/table/field.h"

#include <algorithm>

#include "dbengine/base/strings.h"

namespace dbengine {

int findField(std::span<const TDbfFieldDesc> fields, std::string_view name) {
    const std::string wanted = asciiUpper(trimRight(name.substr(0, maxFieldNameLength)));
    const auto found = std::ranges::find(fields, wanted, &TDbfFieldDesc::name);
    return found == fields.end() ? 0 : static_cast<int>(found - fields.begin()) + 1;
}

}  // namespace dbengine
