#include "dbengine/index/key_order.h"

#include <algorithm>
#include <array>
#include <bit>

#include "dbengine/expression/bcd.h"

namespace dbengine {
namespace {

static_assert(std::endian::native == std::endian::little, "date keys are stored as they lie in memory");

constexpr std::uint64_t topBit = std::uint64_t{1} << 63;

/// Eight bytes as a big-endian number, with zeros for those beyond `length`.
std::uint64_t bytesWord(const char* bytes, std::size_t length, std::size_t index) {
    const std::size_t start = index * 8;
    if (start + 8 <= length) return __builtin_bswap64(keyValue<std::uint64_t>(bytes + start));
    std::array<char, 8> rest{};
    std::copy(bytes + start, bytes + length, rest.begin());
    return __builtin_bswap64(keyValue<std::uint64_t>(rest.data()));
}

/// The sign, the magnitude and the digits, in that order; all inverted for a negative number.
std::uint64_t numberWord(const char* key, std::size_t index) {
    const auto number = keyValue<Bcd>(key);
    auto bytes = std::bit_cast<std::array<char, sizeof(Bcd)>>(number);
    bytes[0] = static_cast<char>(Bcd::signBit);
    bytes[1] = static_cast<char>(number.magnitude());
    const std::uint64_t word = bytesWord(bytes.data(), bytes.size(), index);
    return number.negative() ? ~word : word;
}

std::uint64_t dateWord(const char* key) {
    const auto bits = keyValue<std::uint64_t>(key);
    return (bits & topBit) != 0 ? ~bits : bits | topBit;
}

}  // namespace

std::uint64_t KeyOrder::word(const char* key, std::size_t index) const {
    const std::uint64_t ascending = type == 'C'   ? bytesWord(key, length, index)
                                    : type == 'N' ? numberWord(key, index)
                                                  : dateWord(key);
    return descending ? ~ascending : ascending;
}

int KeyOrder::compareValues(const char* a, const char* b) const {
    return type == 'N' ? CompareBcd(keyValue<Bcd>(a), keyValue<Bcd>(b))
                       : CompareReals(keyValue<double>(a), keyValue<double>(b));
}

std::size_t fixedKeyLength(char type) { return type == 'N' ? sizeof(Bcd) : sizeof(double); }

}  // namespace dbengine
