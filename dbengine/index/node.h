#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dbengine/base/bytes.h"
#include "dbengine/index/key_order.h"

namespace dbengine {

/// A place in an MDX file, in units of `blockSize`.
using Block = std::uint32_t;

inline constexpr std::size_t blockSize = 512;
inline constexpr std::size_t pageSize = 1024;
inline constexpr Block blocksPerPage = pageSize / blockSize;

/// The bytes of a node or of a tag header.
using Page = std::array<char, pageSize>;

/// The sizes that all nodes of one tag share.
struct NodeShape {
    static constexpr std::size_t headerLength = 8;
    static constexpr std::size_t numberLength = 4;

    std::size_t keyLength = 0;
    std::size_t itemLength = 0;
    std::size_t maxKeys = 0;

    static NodeShape forKeys(std::size_t keyLength);

    /// Whether a full node fits a page and can be split.
    bool sound() const;
    std::size_t offsetOf(std::size_t entry) const { return headerLength + entry * itemLength; }
};

/// Reads a node in a page that outlives it. A node is `count` entries of a number and a key, then one trailing number.
/// In a leaf the numbers are records and the trailing one is 0. In an inner node they are children, and no key below a
/// child comes after the key of its entry.
class NodeView {
public:
    NodeView(const Page& page, const NodeShape& shape) : page_(page), shape_(shape) {}

    std::size_t count() const { return load16(page_.data()); }
    bool isFull() const { return count() >= shape_.maxKeys; }
    bool isLeaf() const { return number(count()) == 0; }
    std::uint32_t number(std::size_t entry) const { return load32(page_.data() + shape_.offsetOf(entry)); }
    std::string_view key(std::size_t entry) const {
        return {page_.data() + shape_.offsetOf(entry) + NodeShape::numberLength, shape_.keyLength};
    }
    std::string_view lastKey() const { return key(count() - 1); }
    const Page& page() const { return page_; }

    /// The first entry whose key does not come before `wanted`; `count` when there is none.
    std::size_t lowerBound(std::string_view wanted, const KeyOrder& order) const;

private:
    const Page& page_;
    const NodeShape& shape_;
};

/// A node being changed or built. Bytes that hold no entry stay zero.
class Node {
public:
    /// An empty leaf.
    explicit Node(const NodeShape& shape) : shape_(shape) {}
    Node(const Page& page, const NodeShape& shape) : page_(page), shape_(shape) {}

    NodeView view() const { return {page_, shape_}; }
    const Page& page() const { return page_; }

    void setNumber(std::size_t entry, std::uint32_t number) { store32(at(entry), number); }
    void setKey(std::size_t entry, std::string_view key);
    /// The node is not full.
    void insert(std::size_t entry, std::uint32_t number, std::string_view key);
    void erase(std::size_t entry);

    /// Keeps the first `count` keys; the number that follows them becomes the trailing one.
    void truncate(std::size_t count);
    /// A node of the entries from `first` on and the trailing number.
    Node tailFrom(std::size_t first) const;

private:
    char* at(std::size_t entry) { return page_.data() + shape_.offsetOf(entry); }
    void setCount(std::size_t count) { store32(page_.data(), static_cast<std::uint32_t>(count)); }
    /// Moves the entries from `from` on, with the trailing number, to `to`.
    void shift(std::size_t from, std::size_t to);

    Page page_{};
    NodeShape shape_;
};

}  // namespace dbengine
