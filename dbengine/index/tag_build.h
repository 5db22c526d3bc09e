#pragma once

#include "dbengine/index/index_file.h"
#include "dbengine/index/key_maker.h"
#include "dbengine/index/tag_info.h"
#include "dbengine/index/tag_tree.h"

namespace dbengine {

/// Checks a tag's definition, builds it from all records of the selected table, deleted ones too, and adds it to
/// `file`. The table stays on its record. Call it with checking off; failures are thrown as `Failure` or
/// `os::FileError`.
void AddIndexTag(IndexFile& file, const TTagInfo& tag);

/// Builds an open tag's tree again from all records of the selected table, appends it to the tag's file and then
/// anchors the tag to it. Until that last write the old tree stays in use. Failures are thrown as for `AddIndexTag`.
void rebuildTree(TagTree& tree, KeyMaker& keys);

}  // namespace dbengine
