#pragma once

#include <string>

namespace dbtool {

/// Writes the Pascal record declaration of a closed table into a ".inc" file beside it, and returns the base of the
/// names that it declares: the table's, in capitals. Throws on failure.
std::string writeRecordHeader(const std::string& table);

}  // namespace dbtool
