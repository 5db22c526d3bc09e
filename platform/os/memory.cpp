#include "platform/os/memory.h"

#include <sys/mman.h>

#include <memory>

namespace os {

void preferLargePages(void* block, size_t size) {
    constexpr size_t largePage = 2 << 20;
    if (std::align(largePage, largePage, block, size)) madvise(block, size / largePage * largePage, MADV_HUGEPAGE);
}

}  // namespace os
