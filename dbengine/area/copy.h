#pragma once

#include <functional>
#include <span>
#include <string>

// Copying between the selected table and another. ".DBF" is added to a name without extension. A failure stops the
// copy; what was written stays. A target that is the source itself, or open in any area, is error 214.

namespace dbengine {

/// Decides, on the source's current record, whether a copy goes on.
using CopyCondition = std::function<bool()>;

/// Creates an empty table with the same fields, at the current level.
void CopyStruTo(const std::string& name);

/// Creates a table of the visible records: all of them, or those from the current one on while `condition` holds.
void CopyTo(const std::string& name, const CopyCondition& condition = {});

/// Appends the visible records of another table, open or not, matching fields by name and converting their values.
/// A shared table needs its lock, as for `Append`.
void AppendFrom(const std::string& name, const CopyCondition& condition = {});
/// The same with the fields paired by the caller: for each field of the selected table, its source's number or 0.
void AppendFromMapped(const std::string& name, std::span<const int> sourceFields);

/// Reads the current record again and gives it copies of the memos that its numbers mean in area `sourceArea`.
/// The caller writes it.
void CopyRecordMemos(int sourceArea);

}  // namespace dbengine
