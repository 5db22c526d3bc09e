#include "mappack/model/condition_nodes.h"

#include <cmath>
#include <compare>

#include "mappack/model/condition_lexer.h"
#include "mappack/model/layer_vector.h"

namespace mappack::condition_nodes {

namespace {

using Kind = Datum::Kind;

Datum whole(std::int64_t number) { return {Kind::Integer, number, static_cast<double>(number)}; }

Datum real(double number) { return std::isfinite(number) ? Datum{Kind::Real, 0, number} : Datum{}; }

Datum text(std::string_view utf8) { return {Kind::Text, 0, 0, utf8}; }

Datum keptText(std::string utf8, ConditionRow& record) { return text(record.texts.emplace_front(std::move(utf8))); }

Datum datumOf(const Value& value, ConditionRow& record) {
    if (value.isNull()) return {};
    switch (value.type()) {
        case FieldType::String: return keptText(value.toText().toStdString(), record);
        case FieldType::Float: return real(value.toDouble());
        case FieldType::Date: return whole(value.toDate().toJulianDay());
        default: return whole(value.toInteger());
    }
}

Value valueOf(const Datum& datum, FieldType type) {
    if (datum.kind == Kind::Null) return {};
    if (datum.kind == Kind::Text) return QString::fromUtf8(QByteArrayView(datum.text));
    if (datum.kind == Kind::Real) return datum.real;
    if (type == FieldType::Date) return QDate::fromJulianDay(datum.integer);
    return type == FieldType::Boolean ? Value(datum.integer != 0) : Value(datum.integer);
}

template <typename Evaluate>
Node makeNode(FieldType type, Evaluate evaluate) {
    struct Made final : Condition::Node {
        Made(FieldType resultType, Evaluate body) : Condition::Node(resultType), function(std::move(body)) {}
        Datum evaluate(ConditionRow& record) const override { return function(record); }
        Evaluate function;
    };
    return std::make_shared<Made>(type, std::move(evaluate));
}

/// A node that is null if either operand is.
template <typename Combine>
Node makeBinary(FieldType type, Node left, Node right, Combine combine) {
    return makeNode(type, [=](ConditionRow& record) {
        const Datum a = left->evaluate(record);
        const Datum b = right->evaluate(record);
        return a.kind == Kind::Null || b.kind == Kind::Null ? Datum{} : combine(a, b, record);
    });
}

class Literal final : public Condition::Node {
public:
    explicit Literal(const Value& value)
        : Condition::Node(value.type()), value_(value), datum_(datumOf(value, room_)) {}
    Datum evaluate(ConditionRow&) const override { return datum_; }
    const Value* literal() const override { return &value_; }

private:
    Value value_;
    ConditionRow room_;
    Datum datum_;
};

bool isNumeric(FieldType type) { return type == FieldType::Number || type == FieldType::Float; }

/// Text for a number becomes whichever kind of number it spells, so that no digit is lost.
std::optional<Value> convertedForComparison(const Value& value, FieldType target) {
    if (!isNumeric(target)) return value.converted(target);
    bool isWhole = false;
    const qlonglong number = value.toText().toLongLong(&isWhole);
    return isWhole ? Value(number) : value.converted(FieldType::Float);
}

/// A literal that does not convert is an error; any other value that does not is null.
Node conversion(Node operand, FieldType target) {
    if (operand->type == target) return operand;
    if (const Value* value = operand->literal()) {
        if (const auto converted = convertedForComparison(*value, target)) return literal(*converted);
        const char* kind = isNumeric(target) ? "number" : target == FieldType::Date ? "date" : "truth value";
        throwBadCondition(QString("%1 is not a %2").arg(quotedText(value->toText()), kind));
    }
    return makeNode(target, [=](ConditionRow& record) {
        const Value value = valueOf(operand->evaluate(record), operand->type);
        return datumOf(convertedForComparison(value, target).value_or(Value()), record);
    });
}

Node numeric(Node operand) {
    if (operand->type == FieldType::Date) throwBadCondition("a date is used as a number");
    return operand->type == FieldType::String ? conversion(std::move(operand), FieldType::Float) : operand;
}

Node truthValue(Node operand) {
    const bool isNullLiteral = operand->literal() && operand->literal()->isNull();
    if (operand->type != FieldType::Boolean && !isNumeric(operand->type) && !isNullLiteral)
        throwBadCondition("a comparison is missing");
    return operand;
}

Datum calculateReal(char operation, double a, double b) {
    switch (operation) {
        case '+': return real(a + b);
        case '-': return real(a - b);
        case '*': return real(a * b);
        case '/': return b == 0 ? Datum{} : real(a / b);
        default: return real(std::fmod(a, b));
    }
}

/// Whole numbers stay whole as long as they fit.
Datum calculate(char operation, const Datum& a, const Datum& b) {
    const Datum approximate = calculateReal(operation, a.real, b.real);
    const bool fits =
        approximate.kind == Kind::Real && std::abs(approximate.real) < 9.2e18 && std::abs(a.real) < 9.2e18;
    if (a.kind != Kind::Integer || b.kind != Kind::Integer || !fits) return approximate;
    switch (operation) {
        case '+': return whole(a.integer + b.integer);
        case '-': return whole(a.integer - b.integer);
        case '*': return whole(a.integer * b.integer);
        case '/': return whole(a.integer / b.integer);
        default: return whole(a.integer % b.integer);
    }
}

std::partial_ordering order(const Datum& a, const Datum& b) {
    if (a.kind == Kind::Text) return a.text <=> b.text;
    if (a.kind == Kind::Integer && b.kind == Kind::Integer) return a.integer <=> b.integer;
    return a.real <=> b.real;
}

/// The position behind the UTF-8 character at `position`.
std::size_t nextCharacter(std::string_view utf8, std::size_t position) {
    do ++position;
    while (position < utf8.size() && (utf8[position] & 0xC0) == 0x80);
    return position;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

/// On a mismatch, only the last "%" needs to take one more character.
bool matchesPattern(std::string_view subject, std::string_view pattern, std::string_view escape) {
    std::size_t s = 0;
    std::size_t p = 0;
    std::optional<std::pair<std::size_t, std::size_t>> retry;
    while (s < subject.size()) {
        const bool escaped = !escape.empty() && pattern.substr(p).starts_with(escape);
        const std::size_t at = escaped ? p + escape.size() : p;
        const bool more = at < pattern.size();
        if (more && !escaped && pattern[at] == '%') {
            retry = {s, ++p};
        } else if (more && !escaped && pattern[at] == '_') {
            s = nextCharacter(subject, s);
            ++p;
        } else if (more && lowerAscii(pattern[at]) == lowerAscii(subject[s])) {
            ++s;
            p = at + 1;
        } else if (retry) {
            s = retry->first = nextCharacter(subject, retry->first);
            p = retry->second;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('%', p) == std::string_view::npos;
}

/// AND (`decisive` false) or OR (true), with SQL's rules for null.
Node junction(std::vector<Node> operands, bool decisive) {
    for (Node& operand : operands) operand = truthValue(std::move(operand));
    if (operands.size() == 1) return operands.front();
    return makeNode(FieldType::Boolean, [operands = std::move(operands), decisive](ConditionRow& record) {
        bool unknown = false;
        for (const Node& operand : operands) {
            const Datum datum = operand->evaluate(record);
            if (datum.kind == Kind::Null)
                unknown = true;
            else if ((datum.real != 0) == decisive)
                return whole(decisive);
        }
        return unknown ? Datum{} : whole(!decisive);
    });
}

}  // namespace

Node literal(const Value& value) { return std::make_shared<Literal>(value); }

Node field(const Column& column) {
    return makeNode(column.type(), [&column](ConditionRow& record) {
        if (column.isNull(record.row)) return Datum{};
        if (column.type() == FieldType::String) return text(column.text(record.row));
        return column.type() == FieldType::Float ? real(column.real(record.row)) : whole(column.integer(record.row));
    });
}

Node virtualField(VirtualField field, const TGIS_LayerVector& layer) {
    switch (field) {
        case VirtualField::Uid:
            return makeNode(FieldType::Number, [&](ConditionRow& r) { return whole(layer.uidAt(r.row)); });
        case VirtualField::Area:
            return makeNode(FieldType::Float, [&](ConditionRow& r) { return real(layer.area(layer.uidAt(r.row))); });
        case VirtualField::Length:
            return makeNode(FieldType::Float, [&](ConditionRow& r) { return real(layer.length(layer.uidAt(r.row))); });
        default:
            return makeNode(FieldType::Boolean, [&](ConditionRow& r) { return whole(layer.isRowSelected(r.row)); });
    }
}

Node arithmetic(char operation, Node left, Node right) {
    return makeBinary(
        FieldType::Float, numeric(std::move(left)), numeric(std::move(right)),
        [operation](const Datum& a, const Datum& b, ConditionRow&) { return calculate(operation, a, b); });
}

Node concatenation(Node left, Node right) {
    return makeBinary(FieldType::String, conversion(std::move(left), FieldType::String),
                      conversion(std::move(right), FieldType::String),
                      [](const Datum& a, const Datum& b, ConditionRow& record) {
                          return keptText(std::string(a.text).append(b.text), record);
                      });
}

Node comparison(Comparison accepted, Node left, Node right) {
    if (left->type == FieldType::String) {
        left = conversion(left, right->type);
    } else if (right->type == FieldType::String) {
        right = conversion(right, left->type);
    } else if ((left->type == FieldType::Date) != (right->type == FieldType::Date)) {
        throwBadCondition("a date is compared with a number; write it as '2020-12-31'");
    }
    return makeBinary(FieldType::Boolean, left, right, [accepted](const Datum& a, const Datum& b, ConditionRow&) {
        const auto result = order(a, b);
        return whole(result < 0 ? accepted.less : result > 0 ? accepted.greater : accepted.equal);
    });
}

Node like(Node text, Node pattern, const QString& escape) {
    return makeBinary(FieldType::Boolean, conversion(std::move(text), FieldType::String),
                      conversion(std::move(pattern), FieldType::String),
                      [escape = escape.toStdString()](const Datum& a, const Datum& b, ConditionRow&) {
                          return whole(matchesPattern(a.text, b.text, escape));
                      });
}

Node isNull(Node operand) {
    return makeNode(FieldType::Boolean,
                    [operand](ConditionRow& record) { return whole(operand->evaluate(record).kind == Kind::Null); });
}

Node negation(Node operand) {
    return makeNode(FieldType::Boolean, [operand = truthValue(std::move(operand))](ConditionRow& record) {
        const Datum datum = operand->evaluate(record);
        return datum.kind == Kind::Null ? datum : whole(datum.real == 0);
    });
}

Node allOf(std::vector<Node> operands) { return junction(std::move(operands), false); }

Node anyOf(std::vector<Node> operands) { return junction(std::move(operands), true); }

}  // namespace mappack::condition_nodes
