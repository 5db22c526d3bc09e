#include "dbengine/index/tree_cursor.h"

#include <cstdlib>

namespace dbengine {
namespace {

/// Far beyond what two thousand million keys need in the smallest nodes.
constexpr std::size_t maxDepth = 64;

}  // namespace

bool TreeCursor::first() {
    restart();
    descendToEdge(tree_.header().root(), Direction::Forward);
    return leafCount() > 0 || enterNeighbourLeaf(Direction::Forward);
}

bool TreeCursor::last() {
    restart();
    descendToEdge(tree_.header().root(), Direction::Back);
    return leafCount() > 0 || enterNeighbourLeaf(Direction::Back);
}

bool TreeCursor::next() {
    if (path_.back().entry + 1 >= leafCount()) return enterNeighbourLeaf(Direction::Forward);
    ++path_.back().entry;
    return true;
}

bool TreeCursor::prior() {
    if (path_.back().entry == 0) return enterNeighbourLeaf(Direction::Back);
    --path_.back().entry;
    return true;
}

bool TreeCursor::seek(std::string_view key) {
    descendTo(key);
    return path_.back().entry < leafCount() || enterNeighbourLeaf(Direction::Forward);
}

bool TreeCursor::seekAmongEqual(std::string_view key, std::uint32_t wanted) {
    // A run of equal keys can be most of the table, so only one key of each leaf is compared.
    do {
        const NodeView leaf = tree_.GetNode(path_.back().block);
        std::size_t& entry = path_.back().entry;
        while (entry + 1 < leaf.count() && leaf.number(entry) != wanted) ++entry;
        if (!hasKey(key)) return false;
        if (record() == wanted) return true;
    } while (next());
    return false;
}

void TreeCursor::descendTo(std::string_view key) {
    restart();
    descend(tree_.header().root(), [&](const NodeView& node) { return node.lowerBound(key, tree_.order()); });
}

std::uint32_t TreeCursor::record() const { return tree_.GetNode(path_.back().block).number(path_.back().entry); }

std::string_view TreeCursor::key() const { return tree_.GetNode(path_.back().block).key(path_.back().entry); }

bool TreeCursor::hasKey(std::string_view wanted) const {
    return tree_.order().compare(key().data(), wanted.data()) == 0;
}

bool TreeCursor::isOn(std::uint32_t wantedRecord) const {
    std::uint32_t number = tree_.header().root();
    for (const Step& step : path_) {
        if (step.block != number) return false;
        const NodeView node = tree_.GetNode(step.block);
        if (node.isLeaf() != (&step == &path_.back()) || step.entry + node.isLeaf() > node.count()) return false;
        number = node.number(step.entry);
    }
    return !path_.empty() && number == wantedRecord;
}

template <class Choice>
void TreeCursor::descend(Block block, Choice choose) {
    while (path_.size() < maxDepth) {
        const NodeView node = tree_.GetNode(block);
        path_.push_back({block, choose(node)});
        if (node.isLeaf()) return;
        block = node.number(path_.back().entry);
    }
    tree_.failDamaged("Endless chain of nodes");
}

void TreeCursor::restart() {
    path_.clear();
    leavesPassed_ = 0;
}

void TreeCursor::descendToEdge(Block block, Direction heading) {
    descend(block, [heading](const NodeView& node) -> std::size_t {
        if (heading == Direction::Forward || node.count() == 0) return 0;
        return node.count() - node.isLeaf();
    });
}

bool TreeCursor::enterNeighbourLeaf(Direction heading) {
    const auto hasSibling = [&](const Step& step) {
        return heading == Direction::Back ? step.entry > 0 : step.entry < tree_.GetNode(step.block).count();
    };
    // Other programs leave emptied leaves in their trees; when only such follow, the cursor returns to its start.
    start_ = path_;
    for (;;) {
        std::size_t depth = path_.size() - 1;
        while (depth > 0 && !hasSibling(path_[depth - 1])) --depth;
        if (depth == 0) break;

        leavesPassed_ += static_cast<int>(heading);
        if (std::abs(leavesPassed_) > tree_.file().endBlock()) tree_.failDamaged("Endless chain of nodes");
        path_.resize(depth);
        Step& fork = path_.back();
        fork.entry = heading == Direction::Back ? fork.entry - 1 : fork.entry + 1;
        descendToEdge(tree_.GetNode(fork.block).number(fork.entry), heading);
        if (leafCount() > 0) return true;
    }
    path_ = start_;
    return false;
}

std::size_t TreeCursor::leafCount() const { return tree_.GetNode(path_.back().block).count(); }

}  // namespace dbengine
