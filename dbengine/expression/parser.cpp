#include "dbengine/expression/parser.h"

#include <algorithm>
#include <utility>

#include "dbengine/base/failure.h"
#include "dbengine/base/strings.h"
#include "dbengine/expression/expression_error.h"
#include "dbengine/expression/lexer.h"
#include "dbengine/expression/operations.h"

namespace dbengine {
namespace {

constexpr std::size_t maxSourceLength = 256;
constexpr int maxNesting = 150;
constexpr std::size_t excerptLength = 51;
constexpr int memoWidth = 256;
constexpr int maxDecimals = 18;

/// How tightly a binary operator binds; 0 for any other token.
int precedenceOf(const Token& token) {
    constexpr std::pair<std::string_view, int> levels[] = {
        {".OR.", 1}, {".AND.", 2}, {"=", 3}, {"<>", 3}, {"$", 4}, {"==", 4}, {"<", 5},      {">", 5},
        {"<=", 5},   {">=", 5},    {"+", 6}, {"-", 6},  {"*", 7}, {"/", 7},  {"** or ^", 8}};
    for (const auto& [symbol, level] : levels)
        if (token.is(symbol)) return level;
    return 0;
}

/// The part of `text` that leads up to `position`, in brackets.
std::string excerpt(std::string_view text, std::size_t position) {
    const bool fromStart = position < excerptLength;
    const std::size_t start = fromStart ? 0 : position - excerptLength;
    return (fromStart ? "[" : "[...") + ansiToUtf8(text.substr(start, excerptLength)) +
           (start + excerptLength < text.size() ? "...]" : "]");
}

void announceWidth(TCompiledExpr& expression, const WidthHints& hints) {
    switch (expression.type) {
        case 'C': expression.width = hints.textSpace == hints.lastWidth + 1 ? hints.lastWidth : 0; break;
        case 'D': expression.width = 8; break;
        case 'L': expression.width = 1; break;
        case 'M': expression.width = memoWidth; break;
        default:
            expression.decimals =
                hints.decimals && *hints.decimals <= maxDecimals ? *hints.decimals : WidthHints::defaultDecimals;
            expression.width = hints.lastWidth < expression.decimals + 2 ? expression.decimals + 11 : hints.lastWidth;
    }
}

/// A precedence-climbing parser that emits postfix code and checks types as it goes.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text), lexer_(text) {}

    TCompiledExpr compile() {
        if (text_.size() > maxSourceLength) fail("More than 256 characters", errExpressionTooLong);
        advance();
        parseExpression();
        if (token_.kind != Token::Kind::End) failSyntax();

        TCompiledExpr expression{.source = std::string(text_),
                                 .type = stackTypes_.front(),
                                 .code = std::move(code_),
                                 .workStack = std::vector<ExprValue>(deepestStack_)};
        announceWidth(expression, lexer_.hints());
        return expression;
    }

private:
    void parseExpression(int loosestLevel = 1) {
        parseOperand();
        for (int level; (level = precedenceOf(token_)) >= loosestLevel;) {
            const std::string symbol = advance().text;
            parseExpression(level + 1);
            emitOperation(symbol, 2, "expression");
        }
    }

    void parseOperand() {
        if (++nesting_ > maxNesting) fail("Parser_stack_overflow");
        if (token_.kind == Token::Kind::Constant || token_.kind == Token::Kind::Field)
            emitOperand(advance());
        else if (token_.kind == Token::Kind::Function)
            parseCall(advance().text);
        else if (token_.is(".NOT."))
            parsePrefixed(".NOT.");
        else if (token_.is("+") || token_.is("-"))
            parsePrefixed("Unary " + token_.text);
        else
            parseParenthesised();
        --nesting_;
    }

    void parsePrefixed(const std::string& name) {
        advance();
        parseOperand();
        emitOperation(name, 1, "expression");
    }

    void parseParenthesised() {
        expect("(");
        parseExpression();
        expect(")");
    }

    void parseCall(const std::string& function) {
        expect("(");
        std::size_t count = 0;
        for (; !token_.is(")"); ++count) {
            if (count > 0) expect(",");
            parseExpression();
        }
        if (!takesOperandCount(function, count)) failSyntax();
        emitOperation(function, count, "function");
        advance();
    }

    void emitOperand(const Token& token) {
        using Kind = TExprItem::Kind;
        const Kind constant = token.type == 'C' ? Kind::Text : Kind::Number;
        const Kind kind = token.kind == Token::Kind::Field ? Kind::Field : constant;
        code_.push_back({.kind = kind, .number = token.number, .text = token.text, .field = token.field});
        pushType(token.type);
    }

    void emitOperation(const std::string& name, std::size_t count, const std::string& sort) {
        const std::size_t first = stackTypes_.size() - count;
        const Operation* operation = findOperation(name, std::string_view(stackTypes_).substr(first));
        if (!operation) fail("PARSER:Type mismatch in " + sort + " \"" + name + '"');

        code_.push_back({.kind = TExprItem::Kind::Operation, .argumentCount = count, .run = operation->run});
        stackTypes_.resize(first);
        pushType(operation->result);
    }

    void pushType(char type) {
        stackTypes_ += type;
        deepestStack_ = std::max(deepestStack_, stackTypes_.size());
    }

    /// Returns the token that it leaves.
    Token advance() { return std::exchange(token_, lexer_.next()); }

    void expect(std::string_view symbol) {
        if (!token_.is(symbol)) failSyntax();
        advance();
    }

    [[noreturn]] void failSyntax() const { fail("Syntax error"); }

    [[noreturn]] void fail(const std::string& message, int code = errInvalidExpression) const {
        throw Failure(code, "Error in expression : " + message + "\r\n" + excerpt(text_, lexer_.position()) +
                                "\r\n [AssignExpr]");
    }

    std::string_view text_;
    Lexer lexer_;
    Token token_;
    int nesting_ = 0;
    std::vector<TExprItem> code_;
    std::string stackTypes_;
    std::size_t deepestStack_ = 0;
};

}  // namespace

TCompiledExpr compileExpression(std::string_view text) { return Parser(text.substr(0, text.find('\0'))).compile(); }

}  // namespace dbengine
