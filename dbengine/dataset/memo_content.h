#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbengine/memo/blob.h"

// Whole memos of the selected table, in the ANSI code page. Writing always makes a new memo and returns its number: 0
// for no content, and after a recorded error.

namespace dbengine {

/// `BlobText::Automatic` translates, in a table with OEM text, what looks like text.
std::string readBlob(std::int32_t block, BlobText setting);
/// Stores any bytes so that `readBlob` with `BlobText::Automatic` gives them back.
std::int32_t writeBlob(std::string_view bytes);

/// Stores a text memo, which other programs can read too.
std::int32_t writeMemo(std::string text);
/// `writeMemo` for what looks like text, else `writeBlob`.
std::int32_t writeMemoOrBlob(std::string content);

}  // namespace dbengine
