#pragma once

#include <string_view>

// Searching the controlling tag of the selected area. The text is a character key or its beginning, a number, or a
// date in the current format. Each returns whether a visible record matches, and is then on the first such record.
// An empty text or an empty tag moves nothing. No index (221) and natural order (254) go through `IndexError`.

namespace dbengine {

/// Without a match the table is at its end.
bool Find(std::string_view text);
/// A character key must equal the text padded with blanks.
bool FindExactKey(std::string_view text);
/// Without a match the table is on the next visible key, or on the last key when the text comes after all of them.
bool FindNearKey(std::string_view text);

/// The result of the last search or step in any index.
bool Found();

}  // namespace dbengine
