#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbengine/index/index_file.h"

namespace dbengine {

/// Appends a tree of full nodes to an index file, from entries that arrive in order: leaves first, the root last.
/// Nothing else may append to the file meanwhile. Failures are thrown as `Failure`.
class TreeBuilder {
public:
    TreeBuilder(IndexFile& file, const NodeShape& shape);

    void add(std::string_view key, std::uint32_t record);
    /// The key that was added last; empty before the first.
    std::string_view lastKey() const;

    /// Returns the root. A level that ends up without keys is skipped, so the last leaves can lie nearer the root.
    Block finish();

private:
    void closeLeaf();
    Block emit(const Node& node);
    void flush();

    IndexFile& file_;
    NodeShape shape_;
    Node leaf_;
    std::vector<Node> innerLevels_;
    std::vector<Page> unwritten_;
};

}  // namespace dbengine
