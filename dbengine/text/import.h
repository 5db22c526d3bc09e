#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Appending a record to the selected table for each line of a text file. ".TXT" is added to a name without extension.
// A failure is recorded and stops the import; the records before it stay.

namespace dbengine {

/// True for a day stored as YYYYMMDD, and for what every reader takes for no date: blanks and zeros.
bool isStoredDate(std::string_view stored);

/// Fixed-width lines; memo fields stay empty. `isValid` sees each line in the user record and may refuse it.
/// A shared table needs the file lock.
void AppendFromSDF(const std::string& name, const std::function<bool()>& isValid = {});

/// Comma-delimited lines, with a value for each field but the memo fields. A first line that is the table's own list
/// of field names is skipped. A shared table needs the file or append lock. Returns the number of records appended.
std::int32_t AppendFromDelimitedFile(const std::string& name, bool showProgress);

}  // namespace dbengine
