#include "dbengine/index/tag_header.h"

#include <algorithm>

#include "dbengine/base/strings.h"
#include "dbengine/expression/expression.h"
#include "dbengine/expression/lexer.h"

namespace dbengine {
namespace {

enum Offset : std::size_t {
    rootAt = 0,
    flagsAt = 8,
    keyTypeAt = 9,
    keyLengthAt = 12,
    maxKeysAt = 14,
    isDateAt = 16,
    itemLengthAt = 18,
    isUniqueAt = 23,
    keyExpressionAt = 24,
    hasConditionAt = 245,
    hasKeysAt = 246,
    conditionAt = 762,
};

constexpr int alwaysFlag = 0x10;
constexpr int descendingFlag = 0x08;
constexpr int uniqueFlag = 0x40;

std::string loadExpression(const Page& page, Offset offset) {
    const std::string_view field(&page[offset], maxKeyExpressionLength);
    return std::string(field.substr(0, field.find('\0')));
}

void storeExpression(Page& page, Offset offset, std::string_view text) {
    std::fill_n(&page[offset], maxKeyExpressionLength + 1, '\0');
    text.copy(&page[offset], maxKeyExpressionLength);
}

}  // namespace

TagHeader::TagHeader(const TTagInfo& tag, char keyType, std::size_t keyLength) {
    const NodeShape shape = NodeShape::forKeys(keyLength);
    page_[flagsAt] =
        static_cast<char>(alwaysFlag | (tag.descending ? descendingFlag : 0) | (tag.unique ? uniqueFlag : 0));
    setKeyType(keyType);
    store16(&page_[keyLengthAt], static_cast<std::uint16_t>(keyLength));
    store16(&page_[maxKeysAt], static_cast<std::uint16_t>(shape.maxKeys));
    store16(&page_[isDateAt], keyType == 'D');
    store16(&page_[itemLengthAt], static_cast<std::uint16_t>(shape.itemLength));
    page_[isUniqueAt] = tag.unique;
    page_[hasConditionAt] = !tag.forexpr.empty();
    setExpressions(tag.keyexpr, tag.forexpr);
}

Block TagHeader::root() const { return load32(&page_[rootAt]); }

void TagHeader::setRoot(Block root) { store32(&page_[rootAt], root); }

bool TagHeader::hasKeys() const { return page_[hasKeysAt] != 0; }

void TagHeader::setHasKeys(bool hasKeys) {
    if (page_[hasConditionAt]) page_[hasKeysAt] = hasKeys;
}

TTagInfo TagHeader::definition() const {
    return {.name = {},
            .keyexpr = loadExpression(page_, keyExpressionAt),
            .forexpr = page_[hasConditionAt] ? loadExpression(page_, conditionAt) : std::string(),
            .descending = (page_[flagsAt] & descendingFlag) != 0,
            .unique = (page_[flagsAt] & uniqueFlag) != 0};
}

void TagHeader::setExpressions(std::string_view key, std::string_view condition) {
    storeExpression(page_, keyExpressionAt, key);
    if (page_[hasConditionAt]) storeExpression(page_, conditionAt, condition);
}

void TagHeader::setKeyType(char type) { page_[keyTypeAt] = type; }

KeyOrder TagHeader::order() const {
    return {page_[keyTypeAt], load16(&page_[keyLengthAt]), (page_[flagsAt] & descendingFlag) != 0};
}

NodeShape TagHeader::shape() const {
    return {load16(&page_[keyLengthAt]), load16(&page_[itemLengthAt]), load16(&page_[maxKeysAt])};
}

std::string normalisedExpression(std::string_view text) {
    std::string result;
    bool afterBlank = false;
    while (!text.empty()) {
        const char first = text.front();
        const std::size_t closing = first == '"' || first == '\'' ? text.find(first, 1) : std::string_view::npos;
        const bool blank = first == ' ' || first == '\t';
        if (closing != std::string_view::npos) {
            const std::string inside(text.substr(1, closing - 1));
            const char quote = inside.find('"') == std::string::npos ? '"' : '\'';
            result += quote + inside + quote;
            text.remove_prefix(closing);
        } else if (!blank) {
            // Without its blanks, A .AND. B would be one unknown name.
            if (afterBlank && !result.empty() && isWordCharacter(result.back()) && isWordCharacter(first))
                result += ' ';
            result += asciiUpper(first);
        }
        afterBlank = blank;
        text.remove_prefix(1);
    }
    return result;
}

}  // namespace dbengine
