#include "dbengine/area/locks.h"

#include <algorithm>

#include "dbengine/area/cursor.h"
#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/table/header.h"

namespace dbengine {
namespace {

struct Region {
    std::int64_t offset;
    std::int64_t length;
};

constexpr Region semaphoreByte{LockBase, 1};
constexpr Region appendByte{LockBase + 1, 1};
constexpr Region wholeFile{LockBase + 1, FileLockLength};

/// An empty table's record 0 counts as record 1: its own place could reach down to the two single bytes.
Region regionOf(const TDbfArea& area, std::int32_t recNo) {
    return {LockBase + static_cast<std::int64_t>(area.DbfFile.offsetOf(std::max(recNo, 1))), area.RecordLen};
}

bool take(TDbfArea& area, Region region) {
    return !area.needsLocks() || LockWithRetry(area.DbfFile.file(), region.offset, region.length);
}

/// Returns 0 or the error code.
int giveBack(TDbfArea& area, Region region) {
    return area.needsLocks() ? LockBytes(true, area.DbfFile.file(), region.offset, region.length) : 0;
}

bool lockAs(std::string_view routine, LockKind kind, Region region) {
    TDbfArea* area = requireArea(routine);
    if (!area) return false;
    if (area->LockState == LockKind::None && take(*area, region)) area->LockState = kind;
    return area->LockState == kind;
}

bool holdsRecord(const TDbfArea& area, std::int32_t recNo) {
    return std::ranges::find(area.RecLockList, recNo) != area.RecLockList.end();
}

bool refuseUnlock(std::int32_t recNo) {
    errorState.DbfError = errorState.pendingCode = errInvalidParameter;
    errorState.DbfErrorText =
        (recNo > 0 ? "Record not locked. [UnlockRec(" : "[UnlockRec(") + std::to_string(recNo) + ")]";
    return false;
}

/// While the file was closed, someone may have put a table of another structure in its place.
bool hasSameLayout(TDbfArea& area) {
    std::array<char, prologSize> prolog{};
    area.DbfFile.file().readExactlyAt(0, prolog);
    if (prolog[0] != area.Prolog[0]) return false;
    return IsDbase2(area) || (load16(&prolog[headerLengthOffset]) == area.HeaderLen &&
                              load16(&prolog[recordLengthOffset]) == area.RecordLen);
}

void takeCountFromFile(TDbfArea& area) {
    const bool pastEnd = area.CurRecNo > area.RecordCount;
    area.RecordCount = PhysRecCount(area);
    // Or the blank record past the end would stand for one that someone else has just appended.
    if (pastEnd) area.CurRecNo = area.RecordCount + 1;
}

}  // namespace

int LockBytes(bool unlock, os::File& file, std::int64_t offset, std::int64_t length) {
    if (!workAreas.NetworkMode) return 0;
    if (!file.isOpen()) return os::InvalidHandle;
    const auto start = static_cast<std::uint64_t>(offset);
    const auto size = static_cast<std::uint64_t>(length);
    if (!unlock) return file.tryLock(start, size) ? 0 : errLockViolation;
    file.unlock(start, size);
    return 0;
}

bool LockWithRetry(os::File& file, std::int64_t offset, std::int64_t length) {
    return LockBytes(false, file, offset, length) == 0;
}

bool FLock() { return lockAs("FLock", LockKind::File, wholeFile); }

bool ALock() { return lockAs("ALock", LockKind::Append, appendByte); }

bool RLock() {
    TDbfArea* area = requireArea("RLock");
    if (!area) return false;
    if (workAreas.RecLockLimit != 0 && area->RecLockList.size() == workAreas.RecLockLimit) {
        SetError(errOutOfRange, "Varkel record lock limit exceeded [RLock]");
        return false;
    }
    if (area->LockState == LockKind::File || area->LockState == LockKind::Append) return false;
    if (holdsRecord(*area, area->CurRecNo)) return true;
    if (!take(*area, regionOf(*area, area->CurRecNo))) return false;
    area->RecLockList.push_back(area->CurRecNo);
    area->LockState = LockKind::Records;
    return true;
}

bool IsLocked(std::int32_t recNo) {
    const TDbfArea* area = requireArea("IsLocked");
    return area && (area->LockState == LockKind::File || holdsRecord(*area, recNo));
}

bool UnlockRec(std::int32_t recNo) {
    clearError();
    TDbfArea* area = currentArea();
    if (!area) return true;
    std::vector<std::int32_t>& held = area->RecLockList;
    if (recNo == 0 || recNo < allLocks || (recNo > 0 && !holdsRecord(*area, recNo))) return refuseUnlock(recNo);
    if (held.empty()) return true;

    const std::int32_t chosen = recNo == oldestLock ? held.front() : recNo == newestLock ? held.back() : recNo;
    std::erase_if(held, [&](std::int32_t locked) {
        if (recNo != allLocks && locked != chosen) return false;
        if (const int code = giveBack(*area, regionOf(*area, locked))) errorState.DbfError = code;
        return true;
    });
    if (held.empty()) area->LockState = LockKind::None;
    return !failed();
}

void Unlock() {
    TDbfArea* area = beginCommand("Unlock");
    if (!area) return;
    if (area->LockState == LockKind::Records) UnlockRec(allLocks);
    if (area->LockState == LockKind::File) errorState.DbfError = giveBack(*area, wholeFile);
    if (area->LockState == LockKind::Append) errorState.DbfError = giveBack(*area, appendByte);
    area->LockState = LockKind::None;
}

bool LockSemaphoreByte() {
    TDbfArea* area = requireArea("LockSemaphoreByte");
    return area && LockWithRetry(area->DbfFile.file(), semaphoreByte.offset, semaphoreByte.length);
}

void UnlockSemaphoreByte() {
    TDbfArea* area = requireArea("UnlockSemaphoreByte");
    if (!area) return;
    if (const int code = LockBytes(true, area->DbfFile.file(), semaphoreByte.offset, semaphoreByte.length)) {
        SetError(code, "Error attempting to UNLOCK file " + area->FileName + " in Workarea " +
                           std::to_string(SelectedArea()));
    }
}

int ReopenDbf(bool exclusive) {
    TDbfArea* area = currentArea();
    if (!area) return errNoDatabase;
    if (area->ExclusiveUse && !area->ReopenedExclusive) return errAccessDenied;
    const int exclusiveMode = modeWrites(area->OpenFileMode) ? modeExclusiveReadWrite : modeExclusiveRead;
    const int sharedMode = modeWrites(area->OpenFileMode) ? workAreas.DefaultShareMode : modeSharedRead;
    if (const int code = reopenInMode(exclusive ? exclusiveMode : sharedMode)) return code;
    area->ReopenedExclusive = area->ExclusiveUse = exclusive;
    return 0;
}

void settleRecordCount() {
    TDbfArea& area = *currentArea();
    if (!area.modified() || area.DbfFile.hasNoOtherWriter()) return;
    const bool held = area.LockState == LockKind::File || area.LockState == LockKind::Append;
    if (!held && !take(area, appendByte)) return;
    // Only a repair after other programs: our own appends have each written the count.
    codeOf([&] {
        takeCountFromFile(area);
        writeRecordCount(area);
    });
    if (!held) giveBack(area, appendByte);
}

int reopenInMode(int mode) {
    TDbfArea& area = *currentArea();
    const bool othersMayAppend = !area.ExclusiveUse;
    bool sameLayout = true;
    const int code = codeOf([&] {
        if (area.modified() && area.DbfFile.file().isOpen()) UpdateDbfHeader(area);
        area.DbfFile.close();
        area.LockState = LockKind::None;
        area.RecLockList.clear();
        area.DbfFile.attach(openInMode(area.FileName, mode), mode);
        area.OpenFileMode = mode;
        sameLayout = hasSameLayout(area);
        if (sameLayout && othersMayAppend) takeCountFromFile(area);
    });
    if (sameLayout) return code;
    area.DbfFile.close();
    return errNotDbase;
}

void RefreshRecCount() {
    TDbfArea* area = currentArea();
    if (area && !area->ExclusiveUse && area->DbfFile.file().isOpen()) takeCountFromFile(*area);
}

}  // namespace dbengine
