#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dbengine/expression/expression_error.h"
#include "dbengine/expression/program.h"

// dBASE expressions: compiling them against the work areas, and running them on the current records. Texts are in the
// ANSI code page. Errors go through `SetError`, so callers with user input switch checking off first.

namespace dbengine {

inline constexpr std::size_t maxKeyExpressionLength = 220;

struct ExpressionSettings {
    /// Fields of an area at its end read as blank; otherwise the record buffer is read as it is.
    bool blankAtEof = false;
};

inline ExpressionSettings expressionSettings;

/// Fills `ParserHooks`, so that filters and WHILE conditions can be expressions. Call it after `InitWorkAreas`.
void ParserInit();

/// Null, with the error recorded, when `text` does not compile: 351, or 360 beyond 256 characters. A field without an
/// alias is looked up in the selected area now, and read by its number from whichever is selected at each run.
std::shared_ptr<TCompiledExpr> AssignExpr(const std::string& text);
inline void FreeExpr(std::shared_ptr<TCompiledExpr>& expression) { expression.reset(); }

/// Trims `text` at the right and tells why it is no index key, or no condition: 0, 351 or 359 to 362. Records nothing.
int CheckExpr(std::string& text, bool asKey);
inline int CheckKeyExpr(std::string text) { return CheckExpr(text, true); }
inline int CheckLogicalExpr(std::string text) { return CheckExpr(text, false); }

/// Runs the expression, allocating nothing unless it reads a memo. A division by zero records 358 and gives 1e250.
/// The value lasts until the expression runs again or a record that it read changes.
const ExprValue& Evaluate(TCompiledExpr& expression);

/// The value as a text: a date in the current format, ".T." or ".F.", a number in the expression's width and decimals.
/// Null is error 357.
std::string SEvaluate(TCompiledExpr* expression);

/// Compiles and `SEvaluate`s; empty when the text does not compile.
std::string EvalStr(const std::string& text);

}  // namespace dbengine
