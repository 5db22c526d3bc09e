#pragma once

#include <cstdint>

#include "dbengine/area/area.h"

// Moving the cursor of the selected area, in natural order or in that of the controlling tag. All are guarded.

namespace dbengine {

/// Goes to record `n`, visible or not. Outside the table it is error 212, and the cursor is past the end.
void Go(std::int32_t n);
/// `Go` when the record exists; otherwise false, and nothing moves.
bool GoValid(std::int32_t n);
/// Reads record `n` (beyond the last: a blank one, at the end) and tells neither the index nor the relation.
void Dbf4RawGo(std::int32_t n);
/// `Dbf4RawGo`, then the relation.
void RawGo(std::int32_t n);
/// A blank record at `RecordCount` + 1, with both `AtBof` and `AtEof`: no record is visible.
void GoPastEnd();

void GoTop();
void GoBottom();
/// Moves by `n` visible records; 0 reads the current one again. Forward from the end is error 212.
void Skip(std::int32_t n = 1);
/// `GoTop` and `GoBottom`, or with a WHILE condition the ends of the run of records that meet it.
void SetToBegin();
void SetToEnd();

/// Both are true, after error 215, for an empty area.
bool dBOF();
bool dEOF();
/// Set the state in the area and in its controlling tag.
void SetBof();
void SetEof();

/// Leaves a record that is no longer visible for a neighbour, releasing the area's locks. False when it stayed.
bool MoveOffRecord();

/// Hides deleted records, or shows them, and reads the current record again. Returns the previous setting.
bool SetIgnoreDel(bool on);

/// Installs what runs after every move (empty: nothing), runs it, and returns the previous one.
RelationCallback SetRelationCB(RelationCallback relation);
/// Runs the relation. One that moves this area's own cursor is error 224.
void DoRelation();

/// The number of visible records, from `SetToBegin` to the end. Leaves the cursor at the end.
std::int32_t countVisible();

}  // namespace dbengine
