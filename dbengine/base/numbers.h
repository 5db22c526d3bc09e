#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dbengine {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Numbers as tables store them: "." is the decimal point whatever the locale. Blanks around the digits are ignored,
// reading stops at the first foreign character, and what is no number ("", "*****") reads as 0.

/// Neither allocates.
double parseNumber(std::string_view text);
/// Drops any fraction; a value beyond 64 bits is clamped.
std::int64_t parseInteger(std::string_view text);
/// True when `text`, blanks aside, is one such number and nothing else.
bool isPlainNumber(std::string_view text);

enum class Rounding { Nearest, TowardZero };

/// The number in `text` with exactly `decimals` decimals. It works on the digits, so none is lost however many.
std::string formatDecimal(std::string_view text, int decimals, Rounding rounding);
/// `value` rounded (halves away from zero) to `decimals`; empty when it is not finite. The text lasts until the next
/// call, which reuses its memory.
std::string_view fixedDecimal(double value, int decimals);
/// The same, right-aligned in at least `width` characters.
std::string formatNumber(double value, int width, int decimals);

// Numbers as the user types and sees them, with the separators of `dateSettings`.

/// The leading integer of `text`, clamped to 16 bits.
int StrToIntDb(std::string_view text);
std::string FloatToStrDb(int width, int decimals, double value);
std::string IntToStrW(std::int64_t value, int width);
/// Reduces a typed number such as "$ -1,234.50" to "-1234.50".
void CleanNumStr(std::string& text);
double ValReal(std::string_view text);
std::int64_t ValInt(std::string_view text);

constexpr std::uint16_t SwapWord(std::uint16_t value) { return static_cast<std::uint16_t>(value << 8 | value >> 8); }
constexpr std::uint32_t SwapLong(std::uint32_t value) {
    return std::uint32_t{SwapWord(static_cast<std::uint16_t>(value))} << 16 |
           SwapWord(static_cast<std::uint16_t>(value >> 16));
}

}  // namespace dbengine
