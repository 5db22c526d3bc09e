#pragma once

#include <optional>
#include <string_view>

#include "dbengine/expression/program.h"

// All that expressions know of the work areas.

namespace dbengine {

/// `name` and `alias` are in capitals.
std::optional<FieldRef> findSelectedField(std::string_view name);
std::optional<FieldRef> findAliasedField(std::string_view alias, std::string_view name);

/// A field reads as blank where there is no current record, or no longer such a field. A text may borrow the record's
/// bytes.
void readField(const FieldRef& field, ExprValue& value);

/// Of the selected area.
bool currentRecordDeleted();
int currentRecordNumber();

}  // namespace dbengine
