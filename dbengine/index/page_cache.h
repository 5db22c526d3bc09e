#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "dbengine/index/node.h"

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

    /// The held copy, valid until the next `store`.
    const Page& store(Block block, const Page& page);

    void clear() { ++epoch_; }

private:
    static constexpr std::size_t places = 65536;
    static constexpr std::size_t pagesPerChunk = 64;

    struct Holder {
        Block block = 0;
        std::uint32_t epoch = 0;

        bool operator==(const Holder&) const = default;
    };

    static std::size_t placeOf(Block block) { return block / blocksPerPage % places; }
    Page& pageAt(std::size_t place) const { return chunks_[place / pagesPerChunk][place % pagesPerChunk]; }

    std::vector<Holder> holders_;
    std::vector<std::unique_ptr<Page[]>> chunks_{places / pagesPerChunk};
    std::uint32_t epoch_ = 1;
};

}  // namespace dbengine
