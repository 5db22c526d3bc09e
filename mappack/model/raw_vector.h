#pragma once

#include <memory>
#include <vector>

#include "platform/os/memory.h"

namespace mappack {

template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    T* allocate(std::size_t count) {
        T* block = std::allocator<T>::allocate(count);
        os::preferLargePages(block, count * sizeof(T));
        return block;
    }
    template <typename U>
    void construct(U*) {}
    template <typename U, typename From>
    void construct(U* place, From&& from) {
        std::construct_at(place, std::forward<From>(from));
    }
};

/// A vector of plain data whose `resize` leaves new elements unset, so that several threads can fill a large one
/// without one of them clearing it first.
template <typename T>
using RawVector = std::vector<T, UninitialisedAllocator<T>>;

}  // namespace mappack
