#pragma once

#include <span>
#include <string>

#include "dbengine/table/field.h"

// Making table files. All three report through `SetError` and return whether they succeeded.

namespace dbengine {

/// Creates an empty table at the current level, with its memo file when it has memo fields, over any existing one that
/// nobody has open. ".DBF" is added to a name without extension. An invalid definition is error 211 and writes nothing.
bool CreateDBF(const std::string& name, std::span<const TDbfFieldDesc> definitions);

/// Creates an empty memo file of `level`. `caller` is the routine named in an error.
bool CreateMemo(const std::string& name, int level, int blockSize, const std::string& caller);

/// Gives the fields of a closed table new names, one for each field, in whichever layout the table has.
bool renameFields(const std::string& name, std::span<const std::string> fieldNames);

/// What a new memo file called `name` holds.
std::string emptyMemoImage(const std::string& name, int level, int blockSize);

}  // namespace dbengine
