#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Changing the records of the selected table. All are guarded and clear the error first. On a shared table the caller
// takes the lock (locks.h): the file or append lock for `Append`, else error 5; the file or record lock for a change,
// else error 1200. An open index is kept up to date.

namespace dbengine {

/// Blanks the user record.
void ClearRecord();
/// Adds the user record to the table and makes it current. For many records, see `AppendBatch`.
void Append();
/// Writes the user record over the current record.
void Replace();
void ReplaceNoUpdate();
/// Neither moves the cursor.
void DeleteRec();
void RecallRec();

/// Writes a pending header and forces the file to disk.
void FlushDbf();
/// Writes a pending header, releases all locks and opens the file anew.
void CommitDbf();

/// The bytes of field `n` (0: the deletion flag) of any record, as they are in the file; empty outside the table.
std::string Peek(int n, std::int32_t recNo);
/// Writes bytes over the start of that field, past the header, the index and the buffers.
void Poke(std::string_view text, int n, std::int32_t recNo);

}  // namespace dbengine
