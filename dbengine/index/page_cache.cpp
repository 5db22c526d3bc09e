#include "dbengine/index/page_cache.h"

namespace dbengine {

const Page& PageCache::store(Block block, const Page& page) {
    const std::size_t place = placeOf(block);
    if (place >= holders_.size()) holders_.resize(place + 1);
    auto& chunk = chunks_[place / pagesPerChunk];
    if (!chunk) chunk = std::make_unique_for_overwrite<Page[]>(pagesPerChunk);
    holders_[place] = {block, epoch_};
    return pageAt(place) = page;
}

}  // namespace dbengine
