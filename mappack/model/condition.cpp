#include "mappack/model/condition.h"

#include "mappack/model/condition_lexer.h"
#include "mappack/model/condition_nodes.h"
#include "mappack/model/layer_vector.h"

namespace mappack {

namespace {

using namespace condition_nodes;
using Kind = ConditionToken::Kind;

constexpr Comparison kEqual{.equal = true};
constexpr Comparison kAtMost{.less = true, .equal = true};
constexpr Comparison kAtLeast{.equal = true, .greater = true};
constexpr Comparison kUnequal{.less = true, .greater = true};
constexpr std::pair<const char*, Comparison> kComparisons[] = {
    {"=", kEqual},   {"==", kEqual},   {"<>", kUnequal},      {"!=", kUnequal},
    {"<=", kAtMost}, {">=", kAtLeast}, {"<", {.less = true}}, {">", {.greater = true}},
};

/// Keeps parsing and evaluating within the stack.
constexpr int kMaxDepth = 200;

/// A recursive-descent parser with a function for each level of precedence, the weakest first.
class Parser {
public:
    Parser(const QString& text, const TGIS_LayerVector& layer) : tokens_(tokenizeCondition(text)), layer_(layer) {}

    Node parse() {
        loadMentionedColumns();
        Node root = disjunction();
        if (current().kind != Kind::End) throwBadCondition(QString("\"%1\" is not expected").arg(current().text));
        return allOf({root});
    }

private:
    const ConditionToken& current() const { return tokens_[position_]; }

    bool accept(const char* wordOrSymbol) {
        const bool found = (current().kind == Kind::Word || current().kind == Kind::Symbol) &&
                           current().text.compare(QLatin1String(wordOrSymbol), Qt::CaseInsensitive) == 0;
        position_ += found;
        return found;
    }

    [[noreturn]] void throwMissing(const QString& what) const {
        throwBadCondition(current().kind == Kind::End ? what + " is missing at the end"
                                                      : what + " is missing before \"" + current().text + '"');
    }

    void expect(const char* wordOrSymbol) {
        if (!accept(wordOrSymbol)) throwMissing(QString("\"%1\"").arg(wordOrSymbol));
    }

    void deepen() {
        if (++depth_ > kMaxDepth) throwBadCondition("it is nested too deeply");
    }

    Node nested(Node (Parser::*level)()) {
        const int outer = depth_;
        deepen();
        Node node = (this->*level)();
        depth_ = outer;
        return node;
    }

    void loadMentionedColumns() const {
        std::vector<int> fields;
        for (const ConditionToken& token : tokens_) {
            const int field =
                token.kind == Kind::Word || token.kind == Kind::QuotedName ? layer_.findField(token.text) : -1;
            if (field >= 0) fields.push_back(field);
        }
        layer_.data().attributes.load(fields);
    }

    Node disjunction() {
        std::vector<Node> operands{conjunction()};
        while (accept("OR")) operands.push_back(conjunction());
        return operands.size() == 1 ? operands.front() : anyOf(std::move(operands));
    }

    Node conjunction() {
        std::vector<Node> operands{nested(&Parser::negated)};
        while (accept("AND")) operands.push_back(nested(&Parser::negated));
        return operands.size() == 1 ? operands.front() : allOf(std::move(operands));
    }

    Node negated() { return accept("NOT") ? negation(nested(&Parser::negated)) : predicate(); }

    Node predicate() {
        const Node left = sum();
        for (const auto& [symbol, accepted] : kComparisons) {
            if (accept(symbol)) return comparison(accepted, left, sum());
        }
        if (accept("IS")) {
            const bool inverted = accept("NOT");
            expect("NULL");
            return inverted ? negation(isNull(left)) : isNull(left);
        }
        const bool inverted = accept("NOT");
        const Node test = accept("LIKE")      ? pattern(left)
                          : accept("IN")      ? list(left)
                          : accept("BETWEEN") ? range(left)
                                              : nullptr;
        if (!test && inverted) throwMissing("LIKE, IN or BETWEEN");
        return !test ? left : inverted ? negation(test) : test;
    }

    Node pattern(const Node& subject) {
        const Node wanted = sum();
        if (!accept("ESCAPE")) return like(subject, wanted, {});
        if (current().kind != Kind::Text || current().text.size() != 1) throwMissing("one quoted character");
        return like(subject, wanted, tokens_[position_++].text);
    }

    Node list(const Node& subject) {
        expect("(");
        std::vector<Node> tests;
        do tests.push_back(comparison(kEqual, subject, nested(&Parser::sum)));
        while (accept(","));
        expect(")");
        return anyOf(std::move(tests));
    }

    Node range(const Node& subject) {
        const Node notBelow = comparison(kAtLeast, subject, sum());
        expect("AND");
        return allOf({notBelow, comparison(kAtMost, subject, sum())});
    }

    Node sum() {
        for (Node left = product();; deepen()) {
            if (accept("||"))
                left = concatenation(left, product());
            else if (const char operation = accept("+") ? '+' : accept("-") ? '-' : 0)
                left = arithmetic(operation, left, product());
            else
                return left;
        }
    }

    Node product() {
        for (Node left = factor();; deepen()) {
            const char operation = accept("*") ? '*' : accept("/") ? '/' : accept("%") ? '%' : 0;
            if (!operation) return left;
            left = arithmetic(operation, left, factor());
        }
    }

    Node factor() {
        if (accept("-")) return arithmetic('-', literal(0), nested(&Parser::factor));
        if (accept("+")) return nested(&Parser::factor);
        if (accept("NULL")) return literal({});
        if (accept("TRUE")) return literal(true);
        if (accept("FALSE")) return literal(false);
        if (accept("(")) {
            Node inner = disjunction();
            expect(")");
            return inner;
        }
        if (current().kind == Kind::Symbol || current().kind == Kind::End) throwMissing("a value");
        const ConditionToken& token = tokens_[position_++];
        if (token.kind == Kind::Text) return literal(token.text);
        return token.kind == Kind::Number ? number(token.text) : name(token.text);
    }

    static Node number(const QString& digits) {
        bool isWhole = false;
        const qlonglong value = digits.toLongLong(&isWhole);
        return literal(isWhole ? Value(value) : Value(digits).as(FieldType::Float));
    }

    Node name(const QString& text) const {
        if (const int index = layer_.findField(text); index >= 0) return field(layer_.column(index));
        if (const auto builtIn = findVirtualField(text)) return virtualField(*builtIn, layer_);
        throwBadCondition(QString("there is no field \"%1\"").arg(text));
    }

    std::vector<ConditionToken> tokens_;
    const TGIS_LayerVector& layer_;
    std::size_t position_ = 0;
    int depth_ = 0;
};

}  // namespace

Condition::Condition(const QString& text, const TGIS_LayerVector& layer) : root_(Parser(text, layer).parse()) {}

bool Condition::matches(Row row) const {
    ConditionRow record{row};
    return root_->evaluate(record).real != 0;
}

QString quotedText(const QString& text) { return '\'' + QString(text).replace('\'', "''") + '\''; }

QString quotedName(const QString& field) { return '"' + QString(field).replace('"', "\"\"") + '"'; }

}  // namespace mappack
