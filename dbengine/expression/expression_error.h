#pragma once

namespace dbengine {

/// The error codes of expressions. Compiling clears a pending code from `firstExpressionError` to the last.
inline constexpr int firstExpressionError = 350;
inline constexpr int errInvalidExpression = 351;
inline constexpr int errNotCompiled = 357;
inline constexpr int errDivisionByZero = 358;
inline constexpr int errEmptyExpression = 359;
inline constexpr int errExpressionTooLong = 360;
inline constexpr int errNotAKey = 361;
inline constexpr int errNotLogical = 362;
inline constexpr int lastExpressionError = 363;

}  // namespace dbengine
