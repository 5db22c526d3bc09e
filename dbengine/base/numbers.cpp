#include "dbengine/base/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "dbengine/base/dates.h"
#include "dbengine/base/strings.h"

namespace dbengine {
namespace {

/// So many digits are exact in a double, and so is their quotient by a power of ten.
constexpr int exactDigits = 15;
constexpr std::array<double, exactDigits + 1> powersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

/// Removes a leading sign; true when it was a minus.
bool takeSign(std::string_view& text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative;
}

std::string_view takeDigits(std::string_view& text) {
    const auto count = static_cast<std::size_t>(std::ranges::find_if_not(text, isDigit) - text.begin());
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

struct Decimal {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
    bool hasExponent = false;
};

Decimal splitDecimal(std::string_view text) {
    text = trimLeft(text);
    Decimal decimal;
    decimal.negative = takeSign(text);
    decimal.whole = takeDigits(text);
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        decimal.fraction = takeDigits(text);
    }
    decimal.hasExponent = text.starts_with('e') || text.starts_with('E');
    return decimal;
}

void addOneToLastDigit(std::string& digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(0, 1, '1');
}

/// The text lasts until the next call.
std::string_view withDecimals(const Decimal& decimal, int decimals, Rounding rounding) {
    thread_local std::string digits;
    const auto kept = static_cast<std::size_t>(std::max(decimals, 0));
    digits = decimal.whole.substr(std::min(decimal.whole.find_first_not_of('0'), decimal.whole.size()));
    if (digits.empty()) digits = "0";
    digits += decimal.fraction.substr(0, kept);
    digits.append(kept - std::min(kept, decimal.fraction.size()), '0');
    if (rounding == Rounding::Nearest && decimal.fraction.size() > kept && decimal.fraction[kept] >= '5') {
        addOneToLastDigit(digits);
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (kept > 0) digits.insert(digits.size() - kept, 1, '.');
    if (decimal.negative && !zero) digits.insert(0, 1, '-');
    return digits;
}

using DigitBuffer = std::array<char, 400>;

/// The shortest decimal that reads back as `value`. Rounding this, not the binary value, takes 2.675 to 2.68.
std::string_view shortestDecimal(double value, DigitBuffer& buffer) {
    return {buffer.data(), std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::fixed).ptr};
}

void dropLeading(std::string& text, std::string_view characters) { text.erase(0, text.find_first_not_of(characters)); }

}  // namespace

double parseNumber(std::string_view text) {
    const Decimal decimal = splitDecimal(text);
    const std::size_t digitCount = decimal.whole.size() + decimal.fraction.size();
    if (digitCount == 0) return 0;

    double value = 0;
    if (digitCount <= exactDigits && !decimal.hasExponent) {
        std::int64_t digits = 0;
        for (const char digit : decimal.whole) digits = digits * 10 + (digit - '0');
        for (const char digit : decimal.fraction) digits = digits * 10 + (digit - '0');
        value = static_cast<double>(digits) / powersOfTen[decimal.fraction.size()];
    } else {
        std::from_chars(decimal.whole.data(), text.data() + text.size(), value);
    }
    return decimal.negative ? -value : value;
}

std::int64_t parseInteger(std::string_view text) {
    using Limits = std::numeric_limits<std::int64_t>;
    const Decimal decimal = splitDecimal(text);
    const std::int64_t farthest = decimal.negative ? Limits::min() : Limits::max();
    if (decimal.hasExponent) {
        const double value = parseNumber(text);
        return std::abs(value) < static_cast<double>(Limits::max()) ? static_cast<std::int64_t>(value) : farthest;
    }
    std::int64_t value = 0;
    const auto parsed = std::from_chars(decimal.whole.data(), decimal.whole.data() + decimal.whole.size(), value);
    if (parsed.ec == std::errc::result_out_of_range) return farthest;
    return decimal.negative ? -value : value;
}

bool isPlainNumber(std::string_view text) {
    text = trim(text);
    takeSign(text);
    std::size_t digitCount = takeDigits(text).size();
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        digitCount += takeDigits(text).size();
    }
    if (text.starts_with('e') || text.starts_with('E')) {
        text.remove_prefix(1);
        takeSign(text);
        if (takeDigits(text).empty()) return false;
    }
    return digitCount > 0 && text.empty();
}

std::string formatDecimal(std::string_view text, int decimals, Rounding rounding) {
    const Decimal decimal = splitDecimal(text);
    if (!decimal.hasExponent) return std::string(withDecimals(decimal, decimals, rounding));
    DigitBuffer buffer;
    return std::string(withDecimals(splitDecimal(shortestDecimal(parseNumber(text), buffer)), decimals, rounding));
}

std::string_view fixedDecimal(double value, int decimals) {
    if (!std::isfinite(value)) return {};
    DigitBuffer buffer;
    return withDecimals(splitDecimal(shortestDecimal(value, buffer)), decimals, Rounding::Nearest);
}

std::string formatNumber(double value, int width, int decimals) {
    if (!std::isfinite(value)) return Replicate('*', std::max(width, 1));
    return PadLeft(fixedDecimal(value, decimals), width);
}

int StrToIntDb(std::string_view text) {
    text = trimLeft(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    std::string digits(trim(text));
    std::erase(digits, dateSettings.decimalSeparator == '.' ? ',' : '.');
    if (const std::size_t dollar = digits.find('$'); dollar != std::string::npos) digits.erase(dollar, 1);
    const std::int64_t value = parseInteger(digits.substr(0, digits.find_first_not_of("-0123456789")));
    using Limits = std::numeric_limits<std::int16_t>;
    return static_cast<int>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

std::string FloatToStrDb(int width, int decimals, double value) {
    std::string text = formatNumber(value, width, decimals);
    std::ranges::replace(text, '.', dateSettings.decimalSeparator);
    return text;
}

std::string IntToStrW(std::int64_t value, int width) { return PadLeft(std::to_string(value), width); }

void CleanNumStr(std::string& text) {
    std::erase(text, '$');
    dropLeading(text, " +");
    const bool negative = text.starts_with('-');
    if (negative) dropLeading(text, " +-");
    if (text.empty()) return;

    const char separator = dateSettings.decimalSeparator;
    std::erase(text, separator == '.' ? ',' : '.');
    if (const std::size_t point = text.find(separator); point != std::string::npos) text[point] = '.';
    if (text.starts_with('.')) text.insert(0, 1, '0');
    text.resize(std::min(text.size(), text.find_first_not_of("0123456789.")));
    if (text.ends_with('.')) text.pop_back();
    if (negative) text.insert(0, 1, '-');
}

double ValReal(std::string_view text) {
    std::string clean(text);
    CleanNumStr(clean);
    return parseNumber(clean);
}

std::int64_t ValInt(std::string_view text) {
    std::string clean(text);
    CleanNumStr(clean);
    return parseInteger(clean);
}

}  // namespace dbengine
