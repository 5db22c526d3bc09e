#pragma once

#include "mappack/model/geometry.h"

namespace mappack {

/// A packed R-tree over numbered rectangles. It never changes, so any thread may search it.
class SpatialIndex {
public:
    SpatialIndex() = default;
    /// Item i has the extent `extents[i]`. Empty ones are never found.
    explicit SpatialIndex(std::span<const Extent> extents);

    /// Calls `visit(item)` for the items whose extent meets `area`, in no particular order, until it returns false.
    /// The result is false if it did.
    template <typename Visit>
    bool search(const Extent& area, Visit&& visit) const {
        return levels_.empty() || descend(levels_.size() - 1, 0, area, visit);
    }

private:
    static constexpr std::size_t kFanOut = 16;

    template <typename Visit>
    bool descend(std::size_t level, std::size_t first, const Extent& area, Visit& visit) const {
        const std::vector<Extent>& nodes = levels_[level];
        const std::size_t end = std::min(first + kFanOut, nodes.size());
        for (std::size_t i = first; i < end; ++i) {
            if (!nodes[i].intersects(area)) continue;
            if (!(level == 0 ? visit(items_[i]) : descend(level - 1, i * kFanOut, area, visit))) return false;
        }
        return true;
    }

    /// The leaves come first; node i of a level covers nodes i * kFanOut and on of the level before it.
    std::vector<std::vector<Extent>> levels_;
    std::vector<std::uint32_t> items_;
};

}  // namespace mappack
