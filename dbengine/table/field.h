#pragma once

#include <span>
#include <string>
#include <string_view>

namespace dbengine {

constexpr int maxFieldCount = 255;
constexpr int maxFieldLength = 255;
constexpr std::size_t maxFieldNameLength = 10;

struct TDbfFieldDesc {
    /// In capitals, at most 10 characters.
    std::string name;
    /// C, D, F, L, M or N. `CreateDBF` also takes B, G and P, which read back as M.
    char type = 'C';
    int length = 0;
    int decimals = 0;
    /// Where the field starts in a record; byte 0 is the deletion flag. `CreateDBF` ignores it.
    int offset = 0;

    bool isNumeric() const { return type == 'N' || type == 'F'; }
    bool isMemo() const { return type == 'M'; }
    bool operator==(const TDbfFieldDesc&) const = default;
};

/// The number (from 1) of the first field called `name`, in any case and by its first 10 characters; 0 when absent.
int findField(std::span<const TDbfFieldDesc> fields, std::string_view name);

}  // namespace dbengine
