#include "dbengine/index/tag_navigation.h"

#include <algorithm>
#include <span>

#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/strings.h"
#include "dbengine/index/index_state.h"

namespace dbengine {
namespace {

using Place = TTagControl::Place;

std::span<const std::unique_ptr<TTagControl>> tagsOf(const AreaIndex& index, Tags which) {
    return std::span(index.slots).first(which == Tags::All ? index.slots.size() : 1);
}

[[noreturn]] void failMissing(TTagControl& tag, const std::string& subject, const std::string& routine) {
    throw Failure(errOutOfRange, subject + " \"" + ansiToUtf8(tag.keys.keyText()) +
                                     "\" not in index: " + tag.tree.describe() + ". " + routine);
}

/// Finds the tag's place again after its tree has changed. Another user may have changed the current record too.
void SoftSyncIndex(TTagControl& tag) {
    TDbfArea& area = *currentArea();
    tag.displaced = false;
    if (!area.hasRecord(area.CurRecNo)) tag.place = Place::End;
    if (tag.place == Place::End) return;
    if (tag.place == Place::OnEntry && tag.cursor.isOn(static_cast<std::uint32_t>(area.CurRecNo))) return;
    if (!GetDbfRecord(area, area.CurRecNo)) throw recordedFailure();
    tag.refreshKey();
    if (!tag.locate(area.CurRecNo)) failMissing(tag, "Record with key:", "[SoftSyncIndex]");
}

TTagControl& readyToStep(AreaIndex& index) {
    indexState.found = false;
    CheckIndexChanged(index);
    TTagControl& tag = index.controlling();
    if (tag.displaced) SoftSyncIndex(tag);
    return tag;
}

std::int32_t arrive(TTagControl& tag) {
    indexState.found = true;
    return settleOnEntry(tag);
}

std::int32_t moveToEdge(AreaIndex& index, bool (TreeCursor::*edge)()) {
    CheckIndexChanged(index);
    TTagControl& tag = index.controlling();
    tag.place = Place::End;
    if ((tag.cursor.*edge)()) return arrive(tag);
    indexState.found = false;
    tag.bof = tag.eof = true;
    return currentArea()->RecordCount + 1;
}

/// The record `step` away in natural order. Where there is none it sets `limit` and gives the current one.
std::int32_t stepByNumber(TDbfArea& area, int step, bool& limit) {
    if (step > 0 && area.CurRecNo >= area.RecordCount) RefreshRecCount();
    indexState.found = area.hasRecord(area.CurRecNo + step);
    if (!indexState.found) limit = true;
    return indexState.found ? area.CurRecNo + step : area.CurRecNo;
}

}  // namespace

std::int32_t settleOnEntry(TTagControl& tag) {
    const TDbfArea& area = *currentArea();
    const auto record = static_cast<std::int32_t>(tag.cursor.record());
    if (record > area.RecordCount) RefreshRecCount();
    if (!area.hasRecord(record)) tag.tree.failDamaged("Invalid record number " + std::to_string(tag.cursor.record()));
    tag.place = Place::OnEntry;
    tag.bof = tag.eof = tag.displaced = false;
    return record;
}

std::int32_t _FindFirstRec(AreaIndex& index) {
    if (!index.naturalOrder) return moveToEdge(index, &TreeCursor::first);
    indexState.found = currentArea()->RecordCount > 0;
    return 1;
}

std::int32_t _FindLastRec(AreaIndex& index) {
    if (!index.naturalOrder) return moveToEdge(index, &TreeCursor::last);
    indexState.found = currentArea()->RecordCount > 0;
    return std::max(currentArea()->RecordCount, 1);
}

std::int32_t _FindNextRec(AreaIndex& index) {
    TDbfArea& area = *currentArea();
    if (index.naturalOrder) return stepByNumber(area, 1, area.AtEof);

    TTagControl& tag = readyToStep(index);
    if (tag.place == Place::BeforeEntry || (tag.place == Place::OnEntry && tag.cursor.next())) return arrive(tag);
    tag.bof = false;
    tag.eof = true;
    return area.CurRecNo;
}

std::int32_t _FindPriorRec(AreaIndex& index) {
    TDbfArea& area = *currentArea();
    if (index.naturalOrder) return stepByNumber(area, -1, area.AtBof);

    TTagControl& tag = readyToStep(index);
    if (tag.place == Place::End || tag.place == Place::AfterLast) return _FindLastRec(index);
    if (tag.cursor.prior()) return arrive(tag);
    tag.bof = true;
    tag.eof = false;
    return area.CurRecNo;
}

void placeOnRecord(TTagControl& tag) {
    const std::int32_t recNo = currentArea()->CurRecNo;
    tag.refreshKey();
    if (tag.locate(recNo)) return;
    TreeCursor probe(tag.tree);
    if (probe.seek(tag.currentKey) && probe.hasKey(tag.currentKey))
        failMissing(tag, "Record with key:", "[SyncIndex-2]");
    failMissing(tag, "Key:", "[SyncIndex-1] Record: " + std::to_string(recNo));
}

void SyncIndex(AreaIndex& index, Tags which) {
    // Choosing an order puts every tag on the current record, so until then none needs a position.
    if (index.naturalOrder) return;
    CheckIndexChanged(index);
    const TDbfArea& area = *currentArea();
    if (area.AtEof || !area.hasRecord(area.CurRecNo)) return GoIndexEof(index);
    for (const auto& tag : tagsOf(index, which)) placeOnRecord(*tag);
    if (!index.controlling().recordIncluded) GoIndexEof(index);
}

void RefreshKeys(AreaIndex& index, Tags which) {
    const TDbfArea& area = *currentArea();
    if (!area.hasRecord(area.CurRecNo)) return;
    for (const auto& tag : tagsOf(index, which)) tag->refreshKey();
}

void GoIndexEof(AreaIndex& index) {
    const TDbfArea& area = *currentArea();
    TTagControl& tag = index.controlling();
    tag.place = Place::End;
    tag.eof = true;
    if (area.RecordCount == 0)
        tag.bof = true;
    else
        Dbf4RawGo(area.RecordCount + 1);
}

}  // namespace dbengine
