#include "dbengine/index/tree_builder.h"

namespace dbengine {
namespace {

constexpr std::size_t pagesPerWrite = 256;

}  // namespace

TreeBuilder::TreeBuilder(IndexFile& file, const NodeShape& shape) : file_(file), shape_(shape), leaf_(shape) {}

void TreeBuilder::add(std::string_view key, std::uint32_t record) {
    if (leaf_.view().isFull()) closeLeaf();
    leaf_.insert(leaf_.view().count(), record, key);
}

std::string_view TreeBuilder::lastKey() const {
    return leaf_.view().count() == 0 ? std::string_view() : leaf_.view().lastKey();
}

Block TreeBuilder::finish() {
    Block below = emit(leaf_);
    for (Node& node : innerLevels_) {
        if (node.view().count() == 0) continue;
        node.setNumber(node.view().count(), below);
        below = emit(node);
    }
    flush();
    return below;
}

void TreeBuilder::closeLeaf() {
    Block below = emit(leaf_);
    auto level = innerLevels_.begin();
    for (; level != innerLevels_.end() && level->view().isFull(); ++level) {
        level->setNumber(shape_.maxKeys, below);
        below = emit(*level);
        *level = Node(shape_);
    }
    Node& parent = level == innerLevels_.end() ? innerLevels_.emplace_back(shape_) : *level;
    parent.insert(parent.view().count(), below, lastKey());
    leaf_ = Node(shape_);
}

Block TreeBuilder::emit(const Node& node) {
    if (unwritten_.size() == pagesPerWrite) flush();
    const Block block = file_.endBlock() + static_cast<Block>(unwritten_.size()) * blocksPerPage;
    unwritten_.push_back(node.page());
    return block;
}

void TreeBuilder::flush() {
    file_.appendPages(IndexFile::newTag, unwritten_);
    unwritten_.clear();
}

}  // namespace dbengine
