#pragma once

#include <cstddef>
#include <cstdint>

// Little-endian numbers inside file images. `SwapWord` and `SwapLong` give the big-endian ones.

namespace dbengine {

constexpr std::uint8_t load8(const char* at) { return static_cast<std::uint8_t>(*at); }
constexpr std::uint16_t load16(const char* at) { return static_cast<std::uint16_t>(load8(at) | load8(at + 1) << 8); }
constexpr std::uint32_t load32(const char* at) { return load16(at) | std::uint32_t{load16(at + 2)} << 16; }

constexpr void store16(char* at, std::uint16_t value) {
    at[0] = static_cast<char>(value);
    at[1] = static_cast<char>(value >> 8);
}
constexpr void store32(char* at, std::uint32_t value) {
    store16(at, static_cast<std::uint16_t>(value));
    store16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

/// Ends tables, dBASE III memos and exported text files.
constexpr char endOfFileMark = '\x1A';

}  // namespace dbengine
