#pragma once

// Commands that rewrite the selected table. They take a shared table exclusively while they run. The table and its memo
// file are built beside the old ones and swapped in together, so a failure leaves the old content or the new.

namespace dbengine {

/// Removes the deleted records and the memos that nothing refers to, and rebuilds an open index.
/// False without an error when someone else has the table open.
bool Pack();
/// The same for all records.
bool Zap();

/// Writes every visible record again, with a fresh copy of each memo. Error 225 when someone else has the table open.
void ReplaceAllRecords();

/// Drops the unused memos of an exclusive table and keeps every record. Failures are recorded.
bool packMemosOnly();

}  // namespace dbengine
