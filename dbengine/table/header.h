#pragma once

#include <cstddef>

#include "dbengine/table/table.h"

namespace dbengine {

constexpr std::size_t prologSize = 32;
constexpr std::size_t headerLengthOffset = 8;
constexpr std::size_t recordLengthOffset = 10;
constexpr char headerTerminator = '\x0D';

/// Where the field descriptors lie in a header, and their parts in each.
struct DescriptorLayout {
    std::size_t first;
    std::size_t size;
    /// The name fills the bytes before the type letter.
    std::size_t type;
    std::size_t length;
    std::size_t decimals;
};

constexpr DescriptorLayout descriptorLayout(int version) {
    if (version == dBase2) return {8, 16, 11, 12, 15};
    if (version == level7 || version == level7NoMemo) return {68, 48, 32, 33, 34};
    return {32, 32, 11, 16, 17};
}

/// Types that are stored like memo fields and read as such.
constexpr bool isBlobType(char type) { return std::string_view("BGPbgp").find(type) != std::string_view::npos; }
constexpr bool isFieldType(char type) { return std::string_view("CDFLMN").find(type) != std::string_view::npos; }

/// Fills the header's part of `table` from its open file, and believes nothing that the file can't bear out.
/// Throws `Failure`.
void readHeader(TDbfTable& table);

/// Puts today's date and `count` into the first eight bytes of a header.
void stampHeader(std::span<char> header, std::int32_t count);

}  // namespace dbengine
