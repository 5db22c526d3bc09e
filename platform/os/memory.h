#pragma once

#include <cstddef>

namespace os {

/// A hint that a block which has not been touched yet is about to be filled: large pages make that several times
/// quicker. It does nothing for a small block.
void preferLargePages(void* block, size_t size);

}  // namespace os
