#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbengine/expression/value.h"

// The character functions of the expression language. Those that take a `ValueText` change it in place. Positions
// count from 1, and any position or count is safe.

namespace dbengine {

/// Where `part` first occurs in `text`; 0 when it doesn't or is empty.
std::size_t positionOf(std::string_view part, std::string_view text);

void keepLeft(ValueText& text, std::int64_t count);
void keepRight(ValueText& text, std::int64_t count);
void keepSubstring(ValueText& text, std::int64_t start, std::int64_t count);
void dropLeadingBlanks(ValueText& text);
void dropTrailingBlanks(ValueText& text);
void repeatText(ValueText& text, std::int64_t times);
void stuffText(ValueText& text, std::int64_t start, std::int64_t count, std::string_view replacement);

/// Appends `tail`, moving the trailing blanks of `text` behind it.
void appendBeforeBlanks(ValueText& text, std::string_view tail);

/// `number` right-aligned in `width`, or asterisks when it doesn't fit.
void writeNumber(ValueText& text, double number, std::int64_t width, std::int64_t decimals);

/// The four-character sound code.
std::string Soundex(std::string_view text);

}  // namespace dbengine
