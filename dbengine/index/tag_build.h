#pragma once

#include "dbengine/index/index_file.h"
#include "dbengine/index/tag_info.h"

namespace dbengine {

/// Checks a tag's definition, builds it from all records of the selected table, deleted ones too, and adds it to
/// `file`. The table stays on its record. Call it with checking off; failures are thrown as `Failure` or
/// `os::FileError`.
void AddIndexTag(IndexFile& file, const TTagInfo& tag);

}  // namespace dbengine
