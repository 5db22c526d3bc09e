#pragma once

#include <cstddef>
#include <memory>

namespace os {

/// A hint that a block which has not been touched yet is about to be filled: large pages make that several times
/// quicker. It does nothing for a small block.
void preferLargePages(void* block, size_t size);

/// Zeroed memory straight from the system, for megabytes at a time. It costs nothing until it is touched, fills on
/// large pages, and goes back to the system with this object, which memory from the heap need not.
class LargeBlock {
public:
    LargeBlock() = default;
    /// Throws `std::bad_alloc`.
    explicit LargeBlock(size_t size);

    /// The block as an array of a type that needs no constructor.
    template <class Item>
    Item* as() const {
        return static_cast<Item*>(bytes_.get());
    }

private:
    struct Release {
        size_t size;
        void operator()(void* bytes) const;
    };

    std::unique_ptr<void, Release> bytes_;
};

}  // namespace os
