#pragma once

#include "platform/os/path.h"

namespace common {

/// Brings the top-level window titled `title` to the front or, when there is none, starts `program`. Throws an error
/// with the text `failure` when it can't be started.
void StartOrActivateProgram(const os::Path& program, const std::vector<std::string>& arguments,
                            const std::string& title, const char* failure = "failed create process for it");

}  // namespace common
