#pragma once

#include "platform/os/path.h"

namespace os {
struct TopLevelWindow;
}

namespace common {

/// Whether `window` is one that a start of the program titled `title` brings forward: its caption begins with the title
/// in any case, as a caption that carries a version after the program's name does, and it is not the asking
/// program's own.
bool IsWindowOfProgram(const os::TopLevelWindow& window, const std::string& title);

/// Brings the first top-level window of the program titled `title` to the front or, when there is none, starts
/// `program`. Throws an error with the text `failure` when it can't be started.
void StartOrActivateProgram(const os::Path& program, const std::vector<std::string>& arguments,
                            const std::string& title, const char* failure = "failed create process for it");

}  // namespace common
