#pragma once

#include "platform/os/path.h"

namespace os {

/// Removes from `parent` what killed programs left of their `TemporaryFolder`s with that prefix: those that nobody has
/// touched for a day. Failure is silent.
void removeLeftoverFolders(const Path& parent, std::string_view prefix);

}  // namespace os
