#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dbengine {

/// A number as a 12-byte packed decimal index key.
struct Bcd {
    static constexpr int maxDigits = 20;
    static constexpr std::uint8_t exponentBias = 0x34;
    static constexpr std::uint8_t signBit = 0x80;

    std::uint8_t exponent = exponentBias;  ///< the bias plus the number of digits before the point
    std::uint8_t signAndCount = 1;         ///< bit 7 the sign, bits 2 to 6 the digit count, bit 0 set
    std::array<std::uint8_t, maxDigits / 2> digits{};

    bool negative() const { return (signAndCount & signBit) != 0; }
    int digitCount() const { return (signAndCount >> 2) & 0x1F; }
    /// Orders numbers of one sign by size; 0 for zero.
    int magnitude() const { return digitCount() == 0 ? 0 : exponent; }
};
static_assert(sizeof(Bcd) == 12);

/// Packs a decimal text. `decimals` affects only the stored digit count, never the order of keys.
Bcd StrToBcd(std::string_view text, int decimals);

/// Packs `number` rounded to `decimals` decimals.
Bcd RealToBcd(double number, int decimals);

/// The comparisons return a value below, at or above 0 as `a` is below, equal to or above `b`.
int CompareBcd(const Bcd& a, const Bcd& b);
int CompareReals(double a, double b);
int CompareBytes(const void* a, const void* b, std::size_t count);

}  // namespace dbengine
