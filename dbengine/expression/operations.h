#pragma once

#include <string_view>

#include "dbengine/expression/value.h"

namespace dbengine {

/// One operator or function of the expression language, for one list of operand types.
struct Operation {
    std::string_view name;      ///< as error messages give it
    std::string_view operands;  ///< a type letter for each operand
    char result;
    /// Takes the operands from `values` and leaves the result in the first.
    void (*run)(ExprValue* values);
};

/// The operation `name` for these operand types, or null.
const Operation* findOperation(std::string_view name, std::string_view operands);

/// Whether `name` takes `count` operands, of whatever types.
bool takesOperandCount(std::string_view name, std::size_t count);

/// The full name of the function that the upper-case `spelling` names or abbreviates; empty when there is none.
std::string_view functionNamed(std::string_view spelling);

}  // namespace dbengine
