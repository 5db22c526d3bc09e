#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dbengine {

inline constexpr std::size_t maxKeyLength = 100;

/// How the keys of one tag are ordered. Every key passed in is `length` bytes long.
struct KeyOrder {
    char type = 'C';  ///< C (bytes), N (`Bcd`) or D (a Julian day as a double)
    std::size_t length = 0;
    bool descending = false;

    /// Below, at or above 0 as `a` comes before, with or after `b` in the tag.
    int compare(const char* a, const char* b) const {
        if (descending) return compareAscending(b, a);
        return compareAscending(a, b);
    }

    /// For sorting in bulk, a key that the engine made is also a row of `wordCount` numbers which order it the same.
    std::size_t wordCount() const { return (length + 7) / 8; }
    std::uint64_t word(const char* key, std::size_t index) const;

private:
    int compareAscending(const char* a, const char* b) const {
        return type == 'C' ? std::memcmp(a, b, length) : compareValues(a, b);
    }
    int compareValues(const char* a, const char* b) const;
};

/// The length of every numeric (N) or date (D) key.
std::size_t fixedKeyLength(char type);

/// The `Bcd` or double that a key holds.
template <class Value>
Value keyValue(const char* key) {
    Value value;
    std::memcpy(&value, key, sizeof value);
    return value;
}

}  // namespace dbengine
