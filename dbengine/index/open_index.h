#pragma once

#include <string>
#include <string_view>

#include "dbengine/area/area.h"

// What the index commands share among themselves.

namespace dbengine {

/// The file that an index command means by `name`, for the table in `area`.
std::string AddIndexPath(const TDbfArea& area, std::string_view name);

/// `Reindex` for a table whose records have been renumbered: after a failure the old index stays closed.
void reindexChangedTable();

}  // namespace dbengine
