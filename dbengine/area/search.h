#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "dbengine/table/record.h"

// Searches that scan the selected table in record order. A field spec is a field's name, followed by any of NOCASE,
// EXACT (the whole stored text, not its beginning) and CONTAINED. An unknown field is error 220.

namespace dbengine {

/// Goes to the first record that matches, hidden or not, or else past the end.
void Locate(std::string_view fieldSpec, const FieldValue& value);
/// The same from the record after the current one.
void Continue();
/// The number of matching records, hidden or not. The cursor stays.
std::int32_t Count(std::string_view fieldSpec, const FieldValue& value);
/// The total of a numeric field over the visible records.
double Sum(std::string_view fieldSpec);

/// Finds the first visible record whose fields ("LAST;FIRST") all match `values`. The cursor stays there only when
/// `keepOnSuccess` is set.
bool LocateFields(std::string_view fieldList, std::span<const FieldValue> values, bool caseInsensitive, bool exact,
                  bool keepOnSuccess);

/// Goes to the next visible record that holds `text`, in any case, in field `fieldNo` (0: any but a memo field).
/// Sets `fieldNo` to the field found, or to 0 with the cursor where it was.
void Search(std::string_view text, int& fieldNo, bool fromTop);

}  // namespace dbengine
