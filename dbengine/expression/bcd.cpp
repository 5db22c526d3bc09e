#include "dbengine/expression/bcd.h"

#include <algorithm>
#include <cstring>

#include "dbengine/base/numbers.h"

namespace dbengine {
namespace {

constexpr int minimumTrimmedDigits = 10;

/// Drops the leading characters that are in `characters` and counts them.
int skip(std::string_view& text, std::string_view characters) {
    const std::size_t count = std::min(text.find_first_not_of(characters), text.size());
    text.remove_prefix(count);
    return static_cast<int>(count);
}

bool skipOne(std::string_view& text, char character) {
    const bool present = text.starts_with(character);
    if (present) text.remove_prefix(1);
    return present;
}

}  // namespace

Bcd StrToBcd(std::string_view text, int decimals) {
    skip(text, " ");
    const bool negative = skipOne(text, '-');
    if (!negative) skipOne(text, '+');
    skip(text, " 0");

    Bcd key;
    bool afterPoint = skipOne(text, '.');
    int exponent = Bcd::exponentBias - (afterPoint ? skip(text, "0") : 0);
    int packed = 0;
    int significant = 0;
    for (const char character : text) {
        if (character == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (character < '0' || character > '9' || packed == Bcd::maxDigits) break;
        key.digits[packed / 2] |= static_cast<std::uint8_t>((character - '0') << (packed % 2 == 0 ? 4 : 0));
        ++packed;
        if (character != '0') significant = packed;
        if (!afterPoint) ++exponent;
    }
    if (significant == 0 || exponent <= 0) return {};

    const bool keepsZeros = afterPoint && packed - significant < decimals;
    const int count = keepsZeros ? packed : std::max(significant, minimumTrimmedDigits);
    key.exponent = static_cast<std::uint8_t>(exponent);
    key.signAndCount |= static_cast<std::uint8_t>((negative ? Bcd::signBit : 0) | count << 2);
    return key;
}

Bcd RealToBcd(double number, int decimals) { return StrToBcd(fixedDecimal(number, decimals), decimals); }

int CompareBcd(const Bcd& a, const Bcd& b) {
    if (a.negative() != b.negative()) return a.negative() ? -1 : 1;
    int order = a.magnitude() - b.magnitude();
    if (order == 0) {
        const int digits = std::min(std::max(a.digitCount(), b.digitCount()), Bcd::maxDigits);
        order = CompareBytes(a.digits.data(), b.digits.data(), static_cast<std::size_t>(digits + 1) / 2);
    }
    return a.negative() ? -order : order;
}

int CompareReals(double a, double b) { return (a > b) - (a < b); }

int CompareBytes(const void* a, const void* b, std::size_t count) { return std::memcmp(a, b, count); }

}  // namespace dbengine
