#pragma once

#include <cstdint>

#include "dbengine/area/area.h"

// Users of a shared table coordinate through byte-range locks far beyond its data. A lock that someone else holds is
// no error: the command returns false. An exclusive table keeps the same states without touching the file.

namespace dbengine {

constexpr std::int64_t LockBase = 0x40000000;
constexpr std::int64_t FileLockLength = 0x3FFFFFFF;

/// One attempt to lock or unlock a range of any file. Returns 0 or the error code, and records nothing.
int LockBytes(bool unlock, os::File& file, std::int64_t offset, std::int64_t length);
bool LockWithRetry(os::File& file, std::int64_t offset, std::int64_t length);

/// The whole file, the right to append, the current record. An area holds one kind at a time.
bool FLock();
bool ALock();
bool RLock();
/// This area holds the file lock or the lock of that record.
bool IsLocked(std::int32_t recNo);

constexpr std::int32_t oldestLock = -1;
constexpr std::int32_t newestLock = -2;
constexpr std::int32_t allLocks = -3;

/// Releases the lock of a record, or those that the constants above name. A failure is left in the error state and
/// never dispatched.
bool UnlockRec(std::int32_t recNo);
/// Releases whatever the area holds.
void Unlock();

/// The byte that serialises logging in to, and out of, the table's index.
bool LockSemaphoreByte();
void UnlockSemaphoreByte();

/// Opens the selected table anew, exclusively or shared; its locks go. Returns 0 or the error code, and records
/// nothing: 5 for a table that `Use` opened exclusively. After any other failure the caller reopens it in the old mode.
int ReopenDbf(bool exclusive);

/// Brings the count in the header of a changed, shared table up to date, unless someone else is appending.
void settleRecordCount();

/// Closes the selected table's file and opens it in `mode`; its locks go. Returns 0 or the error code.
int reopenInMode(int mode);

/// Takes the record count of a shared table from its file.
void RefreshRecCount();

}  // namespace dbengine
