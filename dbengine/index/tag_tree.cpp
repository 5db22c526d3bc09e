#include "dbengine/index/tag_tree.h"

#include "dbengine/area/area.h"
#include "dbengine/base/failure.h"

namespace dbengine {

TagTree::TagTree(IndexFile& file, int tag, const TagHeader& header, const TagHeader& stored)
    : file_(file), tag_(tag), header_(header), stored_(stored), order_(header.order()), shape_(header.shape()) {}

NodeView TagTree::GetNode(Block block) const {
    if (block == 0)
        throw Failure(errCorruptIndex, "Invalid Node Number (0) in DBF Area " + std::to_string(SelectedArea()) +
                                           ", Order " + std::to_string(tag_) + " " + describe() + " [GetNode]");
    if (!file_.holdsPage(block)) failDamaged("Invalid Node Number (" + std::to_string(block) + ")");
    const NodeView node(file_.SeekAndRead(tag_, block), shape_);
    if (node.count() > shape_.maxKeys) failDamaged("Too many keys in node " + std::to_string(block));
    return node;
}

void TagTree::failDamaged(const std::string& damage) const {
    throw Failure(errCorruptIndex, damage + " in " + describe() + " [GetNode]");
}

bool TagTree::anchorModified() const {
    return header_.root() != stored_.root() || header_.hasKeys() != stored_.hasKeys();
}

void TagTree::WriteAnchor() {
    if (header_ == stored_) return;
    file_.writeTagHeader(tag_, header_);
    stored_ = header_;
}

void TagTree::readAnchor() {
    const std::optional<TagHeader> stored = file_.readTagHeader(tag_);
    if (!stored) failDamaged("Tag header beyond the end of the file");
    stored_ = *stored;
    header_.setRoot(stored_.root());
    header_.setHasKeys(stored_.hasKeys());
}

}  // namespace dbengine
