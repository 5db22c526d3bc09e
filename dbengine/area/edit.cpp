#include "dbengine/area/edit.h"

#include "dbengine/area/cursor.h"
#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/base/failure.h"

namespace dbengine {
namespace {

bool mayAppend(const TDbfArea& area) {
    return !area.needsLocks() || area.LockState == LockKind::File || area.LockState == LockKind::Append;
}

bool mayChange(const TDbfArea& area, std::int32_t recNo) { return area.ExclusiveUse || IsLocked(recNo); }

/// Shows the index the current record as the file has it, and leaves the cursor and the user record as they were.
bool rememberOldKeys(TDbfArea& area) {
    const std::int32_t recNo = area.CurRecNo;
    const std::string SwapBuf(area.UserRec.view());
    const ScopeExit restore([&] { area.UserRec.assign(SwapBuf); });
    if (!fetch(area, recNo)) return false;
    IndexHooks.IndexRememberAllKeys();
    // A record that the controlling tag leaves out sends the cursor to the end.
    return !failed() && (area.CurRecNo == recNo || fetch(area, recNo));
}

/// After the index failed to follow a change of the table, and was marked to be built again: `undo` takes the change
/// back, so that the failure reported is the whole truth. Where the disk refuses that too, the change stands, the
/// rebuild will index it, and it is reported as made. Returns whether the change stands.
template <class Undo>
bool settleFailedChange(Undo undo) {
    const ErrorState reported = errorState;
    if (!undo()) {
        clearError();
        return true;
    }
    errorState = reported;
    return false;
}

/// Runs `write`, which changes `RecBuf` and the file, and moves the record's keys with it. `undo` puts back the record
/// that `write` found; it returns false when the disk refused.
template <class Write, class Undo>
bool changeCurrentRecord(TDbfArea& area, bool indexed, Write write, Undo undo) {
    const IndexLock lock(IndexHooks.IndexWriteLock, indexed);
    if (failed() || (indexed && !rememberOldKeys(area))) return false;
    const std::string before(indexed ? area.RecBuf.view() : std::string_view());
    if (!write()) return false;
    if (!indexed) return true;
    bool followed = false;
    const ScopeExit undoUnlessFollowed([&] {
        if (!followed) undo(before);
    });
    IndexHooks.IndexUpdateKeys();
    followed = !failed();
    if (followed) return true;
    followed = true;
    return settleFailedChange([&] { return undo(before); });
}

/// Writes the record's deletion flag as `RecBuf` has it.
bool writeDeleteFlag(TDbfArea& area) {
    const bool written = WriteDeleteFlag(area, area.CurRecNo);
    area.UserRec.setDeleted(area.RecBuf.deleted());
    return written;
}

void markDeleted(TDbfArea& area, bool deleted) {
    changeCurrentRecord(
        area, IndexActive(),
        [&] {
            const bool before = area.RecBuf.deleted();
            area.RecBuf.setDeleted(deleted);
            const bool written = WriteDeleteFlag(area, area.CurRecNo);
            area.RecBuf.setDeleted(written ? deleted : before);
            area.UserRec.setDeleted(area.RecBuf.deleted());
            return written;
        },
        [&](const std::string&) {
            area.RecBuf.setDeleted(!deleted);
            const UncheckedScope unchecked;
            const ScopedValue<ErrorState> kept(errorState, errorState);
            return writeDeleteFlag(area);
        });
}

/// The place of field `n` (0: the deletion flag) in a record; none when there is no such field or record.
std::optional<TDbfFieldDesc> placeOf(const TDbfArea& area, int n, std::int32_t recNo) {
    if (recNo > area.RecordCount) RefreshRecCount();
    if (!area.hasRecord(recNo) || n < 0 || n > area.NumFields()) return std::nullopt;
    return n == 0 ? TDbfFieldDesc{.length = 1} : area.RecBuf.field(n);
}

}  // namespace

void ClearRecord() {
    if (TDbfArea* area = beginCommand("ClearRecord")) blankRecord(*area);
}

void Append() {
    TDbfArea* area = beginCommand("Append");
    if (!area) return;
    if (!mayAppend(*area)) {
        return SetError(errAccessDenied, "File must be locked to append: " + area->FileName + " [APPEND]");
    }
    RefreshRecCount();
    UserRecToDbf(*area, area->UserRec);
    {
        const bool indexed = IndexActive();
        const IndexLock lock(IndexHooks.IndexWriteLock, indexed);
        // A key must never be on disk before its record.
        const ScopedValue<bool> batching(area->batching, area->batching && !indexed);
        if (failed() || !AppendDbfRecord(*area)) return;
        area->AtBof = area->AtEof = false;
        if (indexed) {
            bool followed = false;
            const ScopeExit withdrawUnlessFollowed([&] {
                if (!followed) withdrawLastRecord(*area);
            });
            IndexHooks.IndexAddKeys();
            followed = true;
            if (failed() && !settleFailedChange([&] { return withdrawLastRecord(*area); })) return;
        }
    }
    DoRelation();
}

void Replace() {
    TDbfArea* area = beginCommand("Replace");
    if (!area) return;
    const std::int32_t recNo = area->CurRecNo;
    if (!area->hasRecord(recNo)) {
        return SetError(errOutOfRange,
                        quotedDatabase(*area) + (recNo < 1 ? " is empty." : " is at EOF.") + " [REPLACE]");
    }
    if (!mayChange(*area, recNo)) {
        return SetError(errRecordNotLocked,
                        "Record #" + std::to_string(recNo) + " in " + area->FileName + " [REPLACE]");
    }
    const bool written = changeCurrentRecord(
        *area, workAreas.UpdateIndexOnReplace && IndexActive(),
        [&] {
            UserRecToDbf(*area, area->UserRec);
            return PutDbfRecord(*area, recNo);
        },
        [&](const std::string& before) {
            const std::string after(area->RecBuf.view());
            area->RecBuf.assign(before);
            const UncheckedScope unchecked;
            const ScopedValue<ErrorState> kept(errorState, errorState);
            if (PutDbfRecord(*area, recNo)) return true;
            area->RecBuf.assign(after);
            return false;
        });
    if (written) DoRelation();
}

void ReplaceNoUpdate() {
    const ScopedValue<bool> noUpdate(workAreas.UpdateIndexOnReplace, false);
    Replace();
}

void DeleteRec() {
    TDbfArea* area = beginCommand("DeleteRec");
    if (!area) return;
    if (!mayChange(*area, area->CurRecNo)) {
        return SetError(errRecordNotLocked, area->FileName + " Record not locked [DeleteRec]");
    }
    if (area->hasRecord(area->CurRecNo)) markDeleted(*area, true);
}

void RecallRec() {
    TDbfArea* area = beginCommand("RecallRec");
    if (!area) return;
    if (!mayChange(*area, area->CurRecNo)) return SetError(errRecordNotLocked, "Record not locked [RecallRec]");
    if (!area->hasRecord(area->CurRecNo)) return SetError(errInvalidOperation, area->FileName + " at EOF [RecallRec]");
    markDeleted(*area, false);
}

void FlushDbf() {
    TDbfArea* area = beginCommand("FlushDbf");
    if (!area) return;
    settleRecordCount();
    FlushDbfFile(*area);
}

void CommitDbf() {
    TDbfArea* area = beginCommand("CommitDbf");
    if (!area) return;
    if (area->modified() && !mayAppend(*area)) {
        return SetError(errAccessDenied, "File must be locked " + area->FileName + " [CommitDbf]");
    }
    FlushDbf();
    if (failed()) return;
    if (const int code = reopenInMode(area->OpenFileMode)) {
        SetError(code, "Failure to open " + area->FileName + " [CommitDbf]");
    }
}

std::string Peek(int n, std::int32_t recNo) {
    TDbfArea* area = beginCommand("Peek");
    const std::optional<TDbfFieldDesc> field = area ? placeOf(*area, n, recNo) : std::nullopt;
    if (!field) return {};
    const std::string_view record = area->DbfFile.read(recNo);
    if (record.empty()) return {};
    return std::string(record.substr(static_cast<std::size_t>(field->offset), static_cast<std::size_t>(field->length)));
}

void Poke(std::string_view text, int n, std::int32_t recNo) {
    TDbfArea* area = beginCommand("Poke");
    if (!area) return;
    const std::string routine =
        "[Poke(" + std::string(text) + "," + std::to_string(n) + "," + std::to_string(recNo) + ")]";
    if (area->needsLocks() && !mayChange(*area, recNo)) {
        return SetError(errRecordNotLocked, "Record not locked " + routine);
    }
    const std::optional<TDbfFieldDesc> field = placeOf(*area, n, recNo);
    if (!field) return;
    text = text.substr(0, static_cast<std::size_t>(field->length));
    if (codeOf([&] { area->DbfFile.write(recNo, static_cast<std::size_t>(field->offset), text); }) != 0) {
        SetError(errDiskWrite, routine);
    }
}

}  // namespace dbengine
