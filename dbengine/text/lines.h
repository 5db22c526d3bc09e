#pragma once

#include <span>
#include <string>

#include "dbengine/table/record.h"

// The lines of a comma-delimited file, without their ends. Memo fields have no column, but one at the end of the
// record leaves a separator.

namespace dbengine {

std::string delimitedNames(std::span<const TDbfFieldDesc> fields);
std::string delimitedValues(const Record& record);

/// `text` between quotes, with those inside it doubled.
std::string inQuotes(std::string_view text);

}  // namespace dbengine
