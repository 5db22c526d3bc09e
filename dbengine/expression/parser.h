#pragma once

#include <string_view>

#include "dbengine/expression/program.h"

namespace dbengine {

/// Compiles `text` against the work areas as they are now. Throws `Failure`; leaves the error state alone.
TCompiledExpr compileExpression(std::string_view text);

}  // namespace dbengine
