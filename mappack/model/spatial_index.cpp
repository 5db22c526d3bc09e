#include "mappack/model/spatial_index.h"

#include <array>
#include <numeric>

namespace mappack {

namespace {

/// Moves the 16 low bits to the even positions.
std::uint32_t spreadBits(std::uint32_t v) {
    v = (v | v << 8) & 0x00FF00FF;
    v = (v | v << 4) & 0x0F0F0F0F;
    v = (v | v << 2) & 0x33333333;
    return (v | v << 1) & 0x55555555;
}

std::uint32_t gridCell(double position, double low, double size) {
    const double fraction = (position - low) / size;
    return fraction > 0 ? static_cast<std::uint32_t>(std::min(fraction, 1.0) * 0xFFFF) : 0;
}

/// Sorts by the upper 32 bits.
void sortByUpperHalf(std::vector<std::uint64_t>& keys) {
    if (keys.size() < 256) return std::sort(keys.begin(), keys.end());
    std::vector<std::uint64_t> sorted(keys.size());
    for (int shift = 32; shift < 64; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (const std::uint64_t key : keys) ++starts[(key >> shift & 0xFF) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (const std::uint64_t key : keys) sorted[starts[key >> shift & 0xFF]++] = key;
        keys.swap(sorted);
    }
}

/// The items that have an extent, along a Z-order curve through their centres.
std::vector<std::uint32_t> curveOrder(std::span<const Extent> extents) {
    Extent all;
    for (const Extent& extent : extents) all.include(extent);
    std::vector<std::uint64_t> keys;
    keys.reserve(extents.size());
    for (std::size_t item = 0; item < extents.size(); ++item) {
        if (extents[item].isEmpty()) continue;
        const Point centre = extents[item].centre();
        const std::uint64_t code = spreadBits(gridCell(centre.x, all.xmin, all.width())) |
                                   spreadBits(gridCell(centre.y, all.ymin, all.height())) << 1;
        keys.push_back(code << 32 | item);
    }
    sortByUpperHalf(keys);
    std::vector<std::uint32_t> items(keys.size());
    std::ranges::transform(keys, items.begin(), [](std::uint64_t key) { return static_cast<std::uint32_t>(key); });
    return items;
}

}  // namespace

SpatialIndex::SpatialIndex(std::span<const Extent> extents) : items_(curveOrder(extents)) {
    if (items_.empty()) return;
    std::vector<Extent>& leaves = levels_.emplace_back();
    leaves.reserve(items_.size());
    for (const std::uint32_t item : items_) leaves.push_back(extents[item]);

    while (levels_.back().size() > kFanOut) {
        const std::vector<Extent>& children = levels_.back();
        std::vector<Extent> parents((children.size() + kFanOut - 1) / kFanOut);
        for (std::size_t i = 0; i < children.size(); ++i) parents[i / kFanOut].include(children[i]);
        levels_.push_back(std::move(parents));
    }
}

}  // namespace mappack
