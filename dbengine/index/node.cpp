#include "dbengine/index/node.h"

#include <algorithm>
#include <cstring>

namespace dbengine {
namespace {

constexpr std::size_t roomForItems = pageSize - NodeShape::headerLength - NodeShape::numberLength;

}  // namespace

NodeShape NodeShape::forKeys(std::size_t keyLength) {
    const std::size_t itemLength = numberLength + (keyLength + 3) / 4 * 4;
    return {keyLength, itemLength, roomForItems / itemLength};
}

bool NodeShape::sound() const {
    return itemLength >= numberLength + keyLength && maxKeys >= 3 && maxKeys * itemLength <= roomForItems;
}

std::size_t NodeView::lowerBound(std::string_view wanted, const KeyOrder& order) const {
    std::size_t low = 0;
    for (std::size_t high = count(); low < high;) {
        const std::size_t middle = (low + high) / 2;
        if (order.compare(key(middle).data(), wanted.data()) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void Node::setKey(std::size_t entry, std::string_view key) {
    char* const padding = std::copy(key.begin(), key.end(), at(entry) + NodeShape::numberLength);
    std::fill(padding, at(entry + 1), '\0');
}

void Node::insert(std::size_t entry, std::uint32_t number, std::string_view key) {
    shift(entry, entry + 1);
    setCount(view().count() + 1);
    setNumber(entry, number);
    setKey(entry, key);
}

void Node::erase(std::size_t entry) {
    shift(entry + 1, entry);
    truncate(view().count() - 1);
}

void Node::truncate(std::size_t count) {
    setCount(count);
    std::fill(at(count) + NodeShape::numberLength, page_.end(), '\0');
}

Node Node::tailFrom(std::size_t first) const {
    Node tail = *this;
    tail.shift(first, 0);
    tail.truncate(view().count() - first);
    return tail;
}

void Node::shift(std::size_t from, std::size_t to) {
    std::memmove(at(to), at(from), (view().count() - from) * shape_.itemLength + NodeShape::numberLength);
}

}  // namespace dbengine
