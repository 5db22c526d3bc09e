#pragma once

#include <forward_list>

#include "mappack/model/column.h"
#include "mappack/model/condition.h"
#include "mappack/model/virtual_field.h"

namespace mappack {

/// A value while a condition is evaluated. Truth values and dates are whole numbers, as in a `Column`.
struct Datum {
    enum class Kind : std::uint8_t { Null, Integer, Real, Text };

    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text = {};
};

/// The record under test, and room for the texts that are computed for it.
struct ConditionRow {
    Row row = 0;
    std::forward_list<std::string> texts = {};
};

struct Condition::Node {
    explicit Node(FieldType resultType) : type(resultType) {}
    virtual ~Node() = default;
    virtual Datum evaluate(ConditionRow& record) const = 0;
    /// The value, if the node is a literal.
    virtual const Value* literal() const { return nullptr; }

    const FieldType type;
};

/// The makers of the nodes. Those that take operands throw `Error` for types that do not go together.
namespace condition_nodes {

using Node = std::shared_ptr<const Condition::Node>;

/// The orderings for which a comparison holds.
struct Comparison {
    bool less = false;
    bool equal = false;
    bool greater = false;
};

Node literal(const Value& value);
Node field(const Column& column);
Node virtualField(VirtualField field, const TGIS_LayerVector& layer);
/// `operation` is one of + - * / %.
Node arithmetic(char operation, Node left, Node right);
Node concatenation(Node left, Node right);
Node comparison(Comparison accepted, Node left, Node right);
Node like(Node text, Node pattern, const QString& escape);
Node isNull(Node operand);
Node negation(Node operand);
Node allOf(std::vector<Node> operands);
Node anyOf(std::vector<Node> operands);

}  // namespace condition_nodes

}  // namespace mappack
