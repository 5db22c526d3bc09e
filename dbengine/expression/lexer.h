#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dbengine/expression/program.h"

namespace dbengine {

struct Token {
    enum class Kind { End, Constant, Field, Function, Symbol, Invalid };

    Kind kind = Kind::End;
    /// A text constant, a function's full name, or a symbol: an operator in its one spelling, a parenthesis, a comma.
    std::string text{};
    char type = ' ';  ///< of a constant or field
    double number = 0;
    FieldRef field{};

    bool is(std::string_view symbol) const { return kind == Kind::Symbol && text == symbol; }
};

/// What the tokens read so far say about the width and decimals that the expression announces.
struct WidthHints {
    static constexpr int defaultDecimals = 2;

    int lastWidth = 0;
    std::optional<int> decimals;
    int textSpace = 0;  ///< each text with one byte more; a lone character field makes it `lastWidth` + 1
};

/// Splits an expression into tokens, resolving names against the work areas as they are now.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Token next();

    /// The index after the last character read.
    std::size_t position() const { return position_; }
    const WidthHints& hints() const { return hints_; }

private:
    char peek(std::size_t ahead = 0) const;
    std::string readWhile(bool (*accepts)(char));
    bool parenthesisFollows() const;

    Token readText();
    Token readNumber();
    Token readName();
    Token readSymbol();
    Token fieldToken(const FieldRef& field);
    Token keywordToken(const std::string& name);
    void noteNoField(int textSpace);

    std::string_view text_;
    std::size_t position_ = 0;
    WidthHints hints_;
};

/// Whether `character` can be a part of a name or number, so that only a blank keeps it apart from another such.
bool isWordCharacter(char character);

}  // namespace dbengine
