#pragma once

#include "dbengine/index/area_index.h"

// Keeping all tags of the selected area true to its current record, which `RecBuf` holds. The caller is the index's
// writer. Failures are thrown as `Failure`.

namespace dbengine {

/// After the record was appended. When one tag fails, the others give up their new entries again.
void AppendNewKey(AreaIndex& index);

/// Before the record is changed, and after.
void rememberAllKeys(AreaIndex& index);
void CompareKeys(AreaIndex& index);

}  // namespace dbengine
