#pragma once

#include <string>
#include <vector>

#include "dbengine/expression/value.h"

namespace dbengine {

/// A field that an expression reads.
struct FieldRef {
    int area = 0;  ///< 0 stands for whichever area is selected when the expression runs
    int number = 0;
    char type = 'C';  ///< C, N, L, D or M
    int length = 0;
    int decimals = 0;
};

/// One step of a postfix program. It takes `argumentCount` values off the work stack and leaves one.
struct TExprItem {
    enum class Kind { Number, Text, Field, Operation };

    Kind kind = Kind::Number;
    std::size_t argumentCount = 0;
    void (*run)(ExprValue* values) = nullptr;
    double number = 0;
    std::string text{};
    FieldRef field{};
};

/// A compiled expression, with the room that running it needs.
class TCompiledExpr {
public:
    std::string source;
    char type = 'C';  ///< C, N, L, D or M
    int width = 0;    ///< 0 for a text of no fixed width
    int decimals = 0;
    std::vector<TExprItem> code;
    std::vector<ExprValue> workStack;
};

}  // namespace dbengine
