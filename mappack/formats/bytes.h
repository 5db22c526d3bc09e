#pragma once

#include <QtEndian>
#include <cstring>

// Numbers in files. Coordinates are copied in bulk, which takes a little-endian machine.
namespace mappack {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

template <typename T>
T loadLittle(const char* from) {
    T value;
    std::memcpy(static_cast<void*>(&value), from, sizeof value);
    return value;
}

inline std::uint32_t loadBig32(const char* from) { return qFromBigEndian<std::uint32_t>(from); }

/// Both return the position behind what they stored.
template <typename T>
char* storeLittle(char* to, const T& value) {
    std::memcpy(to, &value, sizeof value);
    return to + sizeof value;
}

inline char* storeBig32(char* to, std::uint32_t value) { return storeLittle(to, qToBigEndian(value)); }

}  // namespace mappack
