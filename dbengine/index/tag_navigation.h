#pragma once

#include <cstdint>

#include "dbengine/index/area_index.h"

// Moving through the controlling tag of the selected area, whose index `index` is. The caller holds the semaphore.
// Failures are thrown as `Failure`.

namespace dbengine {

/// Each moves the tag, not the table, and returns the record to go to: `RecordCount` + 1 in an empty tag. Where there
/// is no neighbour, the tag's EOF or BOF is set and the current record is returned.
// NOLINTBEGIN(bugprone-reserved-identifier): the engine's own names for these moves
std::int32_t _FindFirstRec(AreaIndex& index);
std::int32_t _FindLastRec(AreaIndex& index);
std::int32_t _FindNextRec(AreaIndex& index);
std::int32_t _FindPriorRec(AreaIndex& index);
// NOLINTEND(bugprone-reserved-identifier)

/// Makes the entry under the tag's cursor its position, and returns its record; 222 when the table has no such record.
std::int32_t settleOnEntry(TTagControl& tag);

/// Puts the tag on the current record, leaving the table alone. 212 when the record's entry is missing.
void placeOnRecord(TTagControl& tag);

enum class Tags { Controlling, All };

/// Puts tags on the current record. When the controlling order doesn't hold that record, the table goes to its end.
void SyncIndex(AreaIndex& index, Tags which);
/// Takes the tags' current keys from the current record.
void RefreshKeys(AreaIndex& index, Tags which);
/// Puts the table and the controlling tag at their end.
void GoIndexEof(AreaIndex& index);

}  // namespace dbengine
