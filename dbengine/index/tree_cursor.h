#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dbengine/index/tag_tree.h"

namespace dbengine {

/// A position in a tag's tree: on an entry, or past the last one. A change to the tree can displace it; `isOn` tells.
class TreeCursor {
public:
    /// A node on the way down, and the entry taken in it.
    struct Step {
        Block block;
        std::size_t entry;
    };

    /// From the root to a leaf.
    using TNodePath = std::vector<Step>;

    explicit TreeCursor(const TagTree& tree) : tree_(tree) {}

    // Each of these returns whether there is such an entry. Where there is no neighbour, the cursor stays.
    bool first();
    bool last();
    bool next();
    bool prior();
    /// To the first entry whose key does not come before `key`, or past the last.
    bool seek(std::string_view key);
    /// From the first entry with `key` on to that of `record`.
    bool seekAmongEqual(std::string_view key, std::uint32_t record);

    /// To where `key` would be inserted, which can be behind the last entry of a leaf.
    void descendTo(std::string_view key);

    /// The entry under the cursor. The key is valid until the file is used again.
    std::uint32_t record() const;
    std::string_view key() const;
    bool hasKey(std::string_view key) const;

    /// Whether the way down still leads to an entry of this record.
    bool isOn(std::uint32_t record) const;

    const TNodePath& path() const { return path_; }

private:
    enum class Direction { Back = -1, Forward = 1 };

    template <class Choice>
    void descend(Block block, Choice choose);
    void restart();
    void descendToEdge(Block block, Direction heading);
    bool enterNeighbourLeaf(Direction heading);
    std::size_t leafCount() const;

    const TagTree& tree_;
    TNodePath path_;
    /// Where the step to another leaf began; a member only so that its memory is reused.
    TNodePath start_;
    /// Leaves passed forward less those passed back. In a sound tree it cannot outgrow the file.
    std::int64_t leavesPassed_ = 0;
};

}  // namespace dbengine
