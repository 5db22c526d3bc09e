#pragma once

#include <cstddef>
#include <string>

namespace dbengine {

inline constexpr std::size_t maxTagNameLength = 10;
inline constexpr int maxTagCount = 47;

/// The definition of one tag. The expressions have at most 220 characters.
struct TTagInfo {
    std::string name;  ///< its first 10 characters count, in any case
    std::string keyexpr;
    std::string forexpr{};  ///< blank: every record has a key
    bool descending = false;
    bool unique = false;

    bool operator==(const TTagInfo&) const = default;
};

}  // namespace dbengine
