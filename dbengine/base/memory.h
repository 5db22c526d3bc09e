#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "dbengine/base/error.h"

namespace dbengine {

using MemBlock = std::unique_ptr<char[]>;

inline void GetMemBlock(MemBlock& block, std::size_t size) { block = std::make_unique<char[]>(size); }

/// Frees a block before its time. One that is already free is error 9.
inline void FreeMem(MemBlock& block) {
    if (!block) SetError(errInvalidBlock, "Attempt to free NIL pointer [FreeMem()]");
    block.reset();
}

/// The largest block that may be asked for. Running out of memory is `std::bad_alloc`.
constexpr std::int32_t MaxAvail() { return std::numeric_limits<std::int32_t>::max(); }

}  // namespace dbengine
