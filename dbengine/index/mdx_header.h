#pragma once

#include <array>
#include <string>
#include <string_view>

#include "dbengine/index/node.h"

namespace dbengine {

/// The first four blocks of an MDX file: its description and its tag table. Tags are numbered from 1.
class MdxHeader {
public:
    static constexpr std::size_t length = 2048;
    using Bytes = std::array<char, length>;

    explicit MdxHeader(const Bytes& bytes) : bytes_(bytes) {}

    const Bytes& bytes() const { return bytes_; }
    bool operator==(const MdxHeader&) const = default;

    /// As stored: a damaged file can claim more than `maxTagCount`.
    int tagCount() const;
    std::string tagName(int tag) const;
    Block tagHeaderBlock(int tag) const;

    /// Other programs allocate their new nodes from here.
    void setNextFreeBlock(Block block);

    /// Replaces any tag of that name. False when the table is full.
    bool AddTagEntry(std::string_view name, Block header, char keyType);
    /// The last tag takes the number of the deleted one. An unknown name changes nothing.
    void DeleteTagEntry(std::string_view name);

private:
    char* entry(int tag);
    const char* entry(int tag) const;
    void setTagCount(int count);
    void rebuildNameTree();

    Bytes bytes_;
};

/// The header of a new index, without tags, for the table in the file `tablePath`.
MdxHeader CreateMdxHeader(std::string_view tablePath);

}  // namespace dbengine
