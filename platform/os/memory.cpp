#include "platform/os/memory.h"

#include <sys/mman.h>

#include <new>

namespace os {

void preferLargePages(void* block, size_t size) {
    constexpr size_t largePage = 2 << 20;
    if (std::align(largePage, largePage, block, size)) madvise(block, size / largePage * largePage, MADV_HUGEPAGE);
}

LargeBlock::LargeBlock(size_t size) {
    if (size == 0) return;
    void* const bytes = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (bytes == MAP_FAILED) throw std::bad_alloc();
    bytes_ = {bytes, Release{size}};
    preferLargePages(bytes, size);
}

void LargeBlock::Release::operator()(void* bytes) const { munmap(bytes, size); }

}  // namespace os
