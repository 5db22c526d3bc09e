#include "dbengine/index/tree_update.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dbengine/index/tree_cursor.h"

namespace dbengine {
namespace {

using Path = std::span<const TreeCursor::Step>;

Node copyOf(const TagTree& tree, Block block) { return {tree.GetNode(block).page(), tree.shape()}; }

void write(TagTree& tree, Block block, const Node& node) { tree.file().SeekAndWrite(tree.tag(), block, node.page()); }

Block append(TagTree& tree, const Node& node) { return tree.file().appendPages(tree.tag(), {&node.page(), 1}); }

Path parentsOf(Path path) { return path.first(path.size() - 1); }

/// An entry on its way into a node. Above the leaves it stands for a split child: `number` and `key` are its lower
/// half, and `upperHalf` takes over the child's old entry.
struct Arrival {
    std::uint32_t number;
    std::string key;
    Block upperHalf = 0;

    void placeIn(Node& node, std::size_t entry) const {
        node.insert(entry, number, key);
        if (upperHalf != 0) node.setNumber(entry + 1, upperHalf);
    }
};

/// Splits the full `node`, appends its upper half to the file, and returns what its parent must receive.
Arrival split(TagTree& tree, Node& node, const TreeCursor::Step& step, const Arrival& arrival) {
    const std::size_t kept = node.view().count() - node.view().count() / 2;
    std::string separator(node.view().key(kept - 1));
    Node upper = node.tailFrom(kept);
    if (node.view().isLeaf()) {
        node.truncate(kept);
        node.setNumber(kept, 0);
    } else {
        node.truncate(kept - 1);
    }

    if (step.entry < kept)
        arrival.placeIn(node, step.entry);
    else
        arrival.placeIn(upper, step.entry - kept);
    return {step.block, std::move(separator), append(tree, upper)};
}

/// Gives the subtree that `parents` lead to a new highest key, in the nearest node that holds one for it.
void lowerSeparator(TagTree& tree, Path parents, std::string_view key) {
    for (; !parents.empty(); parents = parentsOf(parents)) {
        const auto [block, entry] = parents.back();
        Node parent = copyOf(tree, block);
        if (entry == parent.view().count()) continue;
        parent.setKey(entry, key);
        return write(tree, block, parent);
    }
}

/// Makes whatever pointed to the last node of `path` point to `child`, its only one.
void bypass(TagTree& tree, Path path, Block child, const std::optional<std::string>& highestKey) {
    if (path.size() == 1) return tree.setRoot(child);
    const auto [block, entry] = parentsOf(path).back();
    Node parent = copyOf(tree, block);
    parent.setNumber(entry, child);
    if (highestKey && entry < parent.view().count()) parent.setKey(entry, *highestKey);
    write(tree, block, parent);
}

/// Takes the emptied child that `parents` lead to out of the tree.
void unlinkChild(TagTree& tree, Path parents) {
    const auto [block, entry] = parents.back();
    Node node = copyOf(tree, block);
    const std::size_t count = node.view().count();
    // Other programs leave inner nodes with a single child.
    if (count == 0)
        return parents.size() == 1 ? write(tree, block, Node(tree.shape())) : unlinkChild(tree, parentsOf(parents));

    std::optional<std::string> newHighestKey;
    if (entry == count) {
        newHighestKey = node.view().lastKey();
        node.truncate(count - 1);
    } else {
        node.erase(entry);
    }
    if (count == 1) return bypass(tree, parents, node.view().number(0), newHighestKey);
    write(tree, block, node);
}

}  // namespace

void insertEntry(TagTree& tree, std::string_view key, std::uint32_t record) {
    TreeCursor cursor(tree);
    cursor.descendTo(key);

    std::vector<std::pair<Block, Node>> changed;
    std::optional<Arrival> arrival = Arrival{record, std::string(key)};
    for (Path path = cursor.path(); arrival && !path.empty(); path = parentsOf(path)) {
        const TreeCursor::Step& step = path.back();
        Node& node = changed.emplace_back(step.block, copyOf(tree, step.block)).second;
        if (node.view().isFull()) {
            arrival = split(tree, node, step, *arrival);
        } else {
            arrival->placeIn(node, step.entry);
            arrival.reset();
        }
    }
    if (arrival) {
        Node root(tree.shape());
        arrival->placeIn(root, 0);
        tree.setRoot(append(tree, root));
    }

    // From the top down, so that a new upper half is reachable before its keys leave the lower one.
    tree.setHasKeys(true);
    tree.WriteAnchor();
    for (; !changed.empty(); changed.pop_back()) write(tree, changed.back().first, changed.back().second);
}

bool removeEntry(TagTree& tree, std::string_view key, std::uint32_t record) {
    TreeCursor cursor(tree);
    if (!cursor.seek(key) || !cursor.seekAmongEqual(key, record)) return false;

    const Path parents = parentsOf(cursor.path());
    const auto [block, entry] = cursor.path().back();
    Node leaf = copyOf(tree, block);
    leaf.erase(entry);
    write(tree, block, leaf);

    const std::size_t remaining = leaf.view().count();
    if (remaining == 0 && parents.empty())
        tree.setHasKeys(false);
    else if (remaining == 0)
        unlinkChild(tree, parents);
    else if (entry == remaining)
        lowerSeparator(tree, parents, leaf.view().lastKey());
    if (tree.anchorModified()) tree.WriteAnchor();
    return true;
}

}  // namespace dbengine
