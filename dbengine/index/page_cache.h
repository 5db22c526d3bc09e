#pragma once

#include <cstddef>
#include <vector>

#include "dbengine/index/node.h"
#include "platform/os/file.h"
#include "platform/os/memory.h"

namespace dbengine {

/// Copies of pages of one file, at most 64 MB of them. Each block has one possible place, which a later page takes
/// over; a file within that size never loses one.
class PageCache {
public:
    /// Null when the page isn't held.
    const Page* find(Block block) const {
        const std::size_t place = placeOf(block);
        return place < holders_.size() && holders_[place] == Holder{block, epoch_} ? &pageAt(place) : nullptr;
    }

    /// Reads a page that the file holds. The copy is valid until the next change. Throws `os::FileError`.
    const Page& load(const os::File& file, Block block);
    /// Follows a write.
    void store(Block block, const Page& page);
    void clear();

private:
    static constexpr std::size_t places = 65536;

    struct Holder {
        Block block = 0;
        std::uint32_t epoch = 0;

        bool operator==(const Holder&) const = default;
    };

    static std::size_t placeOf(Block block) { return block / blocksPerPage % places; }
    Page& pageAt(std::size_t place) const { return pages_.as<Page>()[place]; }
    /// Makes sure that the places below `end` exist. Growing empties the cache.
    void provide(std::size_t end);

    std::vector<Holder> holders_;
    os::LargeBlock pages_;
    std::uint32_t epoch_ = 1;
    std::size_t loadsInEpoch_ = 0;
};

}  // namespace dbengine
