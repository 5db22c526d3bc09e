#include "dbengine/expression/lexer.h"

#include <utility>

#include "dbengine/base/numbers.h"
#include "dbengine/base/strings.h"
#include "dbengine/expression/field_access.h"
#include "dbengine/expression/operations.h"

namespace dbengine {
namespace {

using Kind = Token::Kind;

constexpr std::string_view blanks = " \t";

bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isFieldNameCharacter(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

/// The room that a function's result takes beyond that of its arguments.
int extraTextSpace(std::string_view function) {
    constexpr std::pair<std::string_view, int> spaces[] = {
        {"CDOW", 15}, {"CHR", 2},         {"CMONTH", 15},  {"DTOC", 11},   {"DTOS", 9},
        {"IIF", 256}, {"REPLICATE", 256}, {"SOUNDEX", 15}, {"SPACE", 256}, {"STR", 256}};
    for (const auto& [name, space] : spaces)
        if (name == function) return space;
    return 0;
}

}  // namespace

bool isWordCharacter(char character) { return isFieldNameCharacter(asciiUpper(character)) || character == '.'; }

Token Lexer::next() {
    position_ = std::min(text_.find_first_not_of(blanks, position_), text_.size());
    const char first = peek();
    if (first == '\0') return {};
    if (first == '"' || first == '\'') return readText();
    if (isDigit(first)) return readNumber();
    return isWordCharacter(first) ? readName() : readSymbol();
}

char Lexer::peek(std::size_t ahead) const {
    return position_ + ahead < text_.size() ? asciiUpper(text_[position_ + ahead]) : '\0';
}

std::string Lexer::readWhile(bool (*accepts)(char)) {
    std::string word;
    for (; accepts(peek()); ++position_) word += peek();
    return word;
}

bool Lexer::parenthesisFollows() const {
    const std::size_t next = text_.find_first_not_of(blanks, position_);
    return next != std::string_view::npos && text_[next] == '(';
}

Token Lexer::readText() {
    const std::size_t start = position_ + 1;
    const std::size_t end = text_.find(peek(), start);
    if (end == std::string_view::npos) {
        position_ = text_.size();
        return {.kind = Kind::Invalid};
    }
    position_ = end + 1;
    noteNoField(static_cast<int>(end - start) + 1);
    return {.kind = Kind::Constant, .text = std::string(text_.substr(start, end - start)), .type = 'C'};
}

Token Lexer::readNumber() {
    const auto isNumberPart = [](char c) { return isDigit(c) || c == 'E'; };
    std::string number = readWhile(isNumberPart);
    if (peek() == '.') {
        ++position_;
        number += '.' + readWhile(isNumberPart);
    }
    noteNoField(0);
    return {.kind = Kind::Constant, .type = 'N', .number = parseNumber(number)};
}

Token Lexer::readName() {
    const std::string name = readWhile(isWordCharacter);
    if (peek() == '-' && peek(1) == '>') {
        position_ += 2;
        const auto field = findAliasedField(name, readWhile(isFieldNameCharacter));
        return field && !parenthesisFollows() ? fieldToken(*field) : Token{.kind = Kind::Invalid};
    }
    const auto field = findSelectedField(name);
    return field && !parenthesisFollows() ? fieldToken(*field) : keywordToken(name);
}

Token Lexer::readSymbol() {
    const std::string_view pair = text_.substr(position_, 2);
    const bool isPair = pair == "==" || pair == "<>" || pair == "<=" || pair == ">=" || pair == "**";
    const std::string_view symbol = isPair ? pair : pair.substr(0, 1);
    position_ += symbol.size();
    if (symbol == "#") return {.kind = Kind::Symbol, .text = "<>"};
    if (symbol == "**" || symbol == "^") return {.kind = Kind::Symbol, .text = "** or ^"};
    return {.kind = Kind::Symbol, .text = std::string(symbol)};
}

Token Lexer::fieldToken(const FieldRef& field) {
    hints_.lastWidth = field.length;
    if (field.type == 'C') hints_.textSpace += field.length + 1;
    if (field.type == 'N') hints_.decimals = hints_.decimals ? WidthHints::defaultDecimals : field.decimals;
    return {.kind = Kind::Field, .type = field.type, .field = field};
}

Token Lexer::keywordToken(const std::string& name) {
    const std::string_view function = functionNamed(name);
    noteNoField(extraTextSpace(function));
    if (!function.empty()) return {.kind = Kind::Function, .text = std::string(function)};
    if (name == ".T." || name == ".F.") return {.kind = Kind::Constant, .type = 'L', .number = name == ".T." ? 1. : 0.};
    if (name == ".NOT." || name == ".AND." || name == ".OR.") return {.kind = Kind::Symbol, .text = name};
    return {.kind = Kind::Invalid};
}

void Lexer::noteNoField(int textSpace) {
    hints_.lastWidth = 0;
    hints_.decimals = WidthHints::defaultDecimals;
    hints_.textSpace += textSpace;
}

}  // namespace dbengine
