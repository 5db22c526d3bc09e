#pragma once

#include <cstdint>
#include <string_view>

#include "dbengine/index/tag_tree.h"

// Changing one tag's tree. Both leave its anchor written, and throw `Failure`.

namespace dbengine {

/// Adds an entry before any with an equal key. The file grows before a node in use is changed, so a full disk leaves
/// the tree as it was.
void insertEntry(TagTree& tree, std::string_view key, std::uint32_t record);

/// False when there is no such entry. Emptied nodes stay in the file, unreferenced.
bool removeEntry(TagTree& tree, std::string_view key, std::uint32_t record);

}  // namespace dbengine
