#pragma once

#include <string>

#include "dbengine/index/index_file.h"
#include "dbengine/index/tag_header.h"

namespace dbengine {

/// The B-tree of one tag, in a file that outlives it. It knows keys and record numbers, but no table.
/// Failures, and any damage that it meets (222), are thrown as `Failure`.
class TagTree {
public:
    /// `header` is that of tag number `tag` as the engine holds it, with a sound shape; `stored` is the file's.
    TagTree(IndexFile& file, int tag, const TagHeader& header, const TagHeader& stored);

    int tag() const { return tag_; }
    const TagHeader& header() const { return header_; }
    const KeyOrder& order() const { return order_; }
    const NodeShape& shape() const { return shape_; }
    IndexFile& file() const { return file_; }
    /// The index file and the tag, as messages name them.
    std::string describe() const { return file_.describe(tag_); }

    /// The node at `block`; valid until the file is used again.
    NodeView GetNode(Block block) const;
    [[noreturn]] void failDamaged(const std::string& damage) const;

    void setRoot(Block root) { header_.setRoot(root); }
    void setHasKeys(bool hasKeys) { header_.setHasKeys(hasKeys); }
    /// Whether the root or the has-keys flag differs from what the file holds.
    bool anchorModified() const;
    /// Writes the header when it differs from what the file holds.
    void WriteAnchor();
    /// Takes over what another user has written. Also throws `os::FileError`.
    void readAnchor();

private:
    IndexFile& file_;
    int tag_;
    TagHeader header_;
    TagHeader stored_;
    KeyOrder order_;
    NodeShape shape_;
};

}  // namespace dbengine
