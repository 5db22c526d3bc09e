#pragma once

#include <string>
#include <string_view>

#include "dbengine/base/error.h"
#include "dbengine/base/strings.h"

// Starting the engine, and the switches and helpers that windows call directly.

namespace dbengine {

/// Starts the work areas with the memo, expression and index code, and puts every setting at its start value. The date
/// format follows the system's `shortDateFormat`. No dataset may be open.
void InitEngine(std::string_view shortDateFormat = "M/d/yyyy");

/// Switch `AutoErrorCheck`, and return its old value. `UncheckedScope` does the same for a scope.
inline bool ErrorCheckOff() { return SetAutoErrorCheck(false); }
inline bool ErrorCheckOn() { return SetAutoErrorCheck(true); }
inline bool DisableErrorCheck() { return ErrorCheckOff(); }
inline bool EnableErrorCheck() { return ErrorCheckOn(); }

/// The only level at which the engine's messages are shown, and the one it starts with.
constexpr int showMessagesLevel = 2;

/// Returns the message level, and sets a new one unless `level` is 0.
int MessageLevel(int level = 0);
/// Shows a UTF-8 text in a message box, as the message level allows.
void ShowEngineMessage(const std::string& text);

inline std::string OemToAnsiText(std::string_view text) { return OemToAnsiStr(text); }
inline std::string AllTrimStr(std::string_view text) { return AllTrim(text); }

constexpr std::string_view LogicalWord(bool value) { return value ? "True" : "False"; }
constexpr std::string_view YesNoWord(bool value) { return value ? "yes" : "no"; }

}  // namespace dbengine
