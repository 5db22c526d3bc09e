#include "dbengine/index/page_cache.h"

#include <algorithm>
#include <bit>

namespace dbengine {
namespace {

/// After so many loads without a change by anyone else, much of the file will be wanted, and it is read in runs.
constexpr std::size_t loadsBeforeRuns = 64;
constexpr std::size_t pagesPerRun = 64;

}  // namespace

const Page& PageCache::load(const os::File& file, Block block) {
    const std::size_t place = placeOf(block);
    provide(place / pagesPerRun * pagesPerRun + pagesPerRun);
    // Runs that took the places of other pages would only push one another out.
    const bool inRun = ++loadsInEpoch_ > loadsBeforeRuns && holders_[place].epoch != epoch_;
    const std::size_t first = inRun ? place / pagesPerRun * pagesPerRun : place;
    const std::size_t count = inRun ? pagesPerRun : 1;
    const Block firstBlock = block - static_cast<Block>(place - first) * blocksPerPage;

    std::fill_n(&holders_[first], count, Holder{});
    const std::span<char> room(reinterpret_cast<char*>(&pageAt(first)), count * pageSize);
    const std::size_t pagesRead = file.readAt(std::uint64_t{firstBlock} * blockSize, room) / pageSize;
    for (Block i = 0; i < pagesRead; ++i) holders_[first + i] = {firstBlock + i * blocksPerPage, epoch_};
    if (!find(block)) throw os::FileError(os::FileCall::Read, file.path(), os::ReadPastEnd, "the file is too short");
    return pageAt(place);
}

void PageCache::store(Block block, const Page& page) {
    const std::size_t place = placeOf(block);
    provide(place + 1);
    holders_[place] = {block, epoch_};
    pageAt(place) = page;
}

void PageCache::clear() {
    ++epoch_;
    loadsInEpoch_ = 0;
}

void PageCache::provide(std::size_t end) {
    if (end <= holders_.size()) return;
    holders_.assign(std::bit_ceil(end), Holder{});
    pages_ = os::LargeBlock(holders_.size() * pageSize);
}

}  // namespace dbengine
