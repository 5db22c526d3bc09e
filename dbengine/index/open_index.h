#pragma once

#include <string>
#include <string_view>

#include "dbengine/area/area.h"

// What the index commands share among themselves.

namespace dbengine {

/// The file that an index command means by `name`, for the table in `area`.
std::string AddIndexPath(const TDbfArea& area, std::string_view name);

/// Adds a rebuild of the open index to `files`, when it lies in their folder. Throws `Failure` and `os::FileError`.
void stageRebuiltIndex(os::FileSetReplacement& files);

/// For a table whose records have been renumbered: opens the index that was staged with it, or else rebuilds the open
/// one, which after a failure stays closed.
void reindexChangedTable();

}  // namespace dbengine
