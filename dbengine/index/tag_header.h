#pragma once

#include <string>
#include <string_view>

#include "dbengine/index/node.h"
#include "dbengine/index/tag_info.h"

namespace dbengine {

/// The page that defines a tag and anchors its tree. Bytes that the engine doesn't know are kept.
class TagHeader {
public:
    /// The part of the page that is read and rewritten.
    static constexpr std::size_t usedLength = 983;

    explicit TagHeader(const Page& page) : page_(page) {}
    /// The header of a new tag, still without a root.
    TagHeader(const TTagInfo& tag, char keyType, std::size_t keyLength);

    const Page& page() const { return page_; }
    bool operator==(const TagHeader&) const = default;

    Block root() const;
    void setRoot(Block root);
    /// Only a tag with a FOR condition keeps this flag.
    bool hasKeys() const;
    void setHasKeys(bool hasKeys);

    /// Everything but the name, which the tag table holds.
    TTagInfo definition() const;
    void setExpressions(std::string_view key, std::string_view condition);
    void setKeyType(char type);

    KeyOrder order() const;
    /// As stored: it need not be `sound`.
    NodeShape shape() const;

private:
    Page page_{};
};

/// The form in which an open tag holds an expression: in capitals, without needless blanks and with double quotes,
/// except inside quotes.
std::string normalisedExpression(std::string_view text);

}  // namespace dbengine
