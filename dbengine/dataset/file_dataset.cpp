#include "dbengine/dataset/file_dataset.h"

#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/pack.h"
#include "dbengine/area/use.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/dataset/engine.h"
#include "dbengine/memo/memo.h"
#include "dbengine/text/import.h"

// Opening the table, changing records under locks, and the table and text commands.

namespace dbengine {

using namespace dataset;

namespace {

std::string lockFailed(const std::string& operation) { return "Lock failed [" + operation + "]"; }

void leaveHiddenRecord() {
    if (!failed()) MoveOffRecord();
}

}  // namespace

void TVkFileDataSet::CreateAndOpen(std::string_view clause) {
    Close();
    const UseRequest request = parseUseCommand(clause);
    FExclusive = request.exclusive;
    SetDbfFileName(request.fileName);
    Open();
}

bool TVkFileDataSet::UseDbf(const std::string& fileName) {
    if (CreateIfNotFound && !FileExistsDb(fileName) && !CreateFromDbfFields()) {
        ShowEngineMessage("Could not create \"" + fileName + "\"");
    }
    const int readOnlyMode = FExclusive ? modeExclusiveRead : modeSharedRead;
    const ScopedValue<int> mode(fileModes.FileModeOverride, ReadOnly ? readOnlyMode : int{fileModes.FileModeOverride});
    {
        const ScopedValue<bool> repair(tableSettings.AutoFixRecCount, AutoFixRecCount);
        Select(CurrentArea());
        const UseRequest request{fileName, FExclusive, Name, FEncryptProc, FDecryptProc};
        if (!UseTable(request)) return false;
    }
    return LoadProductionIndex();
}

void TVkFileDataSet::SetExclusive(bool exclusive) {
    const bool before = std::exchange(FExclusive, exclusive);
    if (exclusive == before || !Active()) return;
    Close();
    try {
        const UncheckedScope unchecked;
        Open();
    } catch (const EVarkelError&) {
        FExclusive = before;
        Open();
        throw;
    }
}

void TVkFileDataSet::SetEncrypt(RecordCipher encrypt, RecordCipher decrypt) {
    FEncryptProc = std::move(encrypt);
    FDecryptProc = std::move(decrypt);
    if (!Active()) return;
    TDbfArea& area = CheckArea("SetEncrypt");
    area.EncryptProc = FEncryptProc;
    area.DecryptProc = FDecryptProc;
}

/// False when the lock could not be had. A file lock that the caller holds serves for everything, and stays.
template <class Change>
bool TVkFileDataSet::WithLock(bool (*lock)(), const TVkLockFailedEvent& onFailure, Change change) {
    const TDbfArea& area = CheckArea("WithLock");
    clearError();
    if (area.ExclusiveUse || area.LockState == LockKind::File) {
        change();
        return true;
    }
    while (!lock()) {
        bool retry = false;
        if (onFailure) onFailure(*this, retry);
        if (!retry) return false;
        BeginCommand("WithLock");
    }
    const ScopeExit release([this] {
        const AreaScope selected(CurrentArea());
        keepingError(Unlock);
    });
    change();
    return true;
}

void TVkFileDataSet::s_AppendWithLock() {
    const bool locked = WithLock(dbengine::ALock, OnALockFailedOnInsert, [this] { AppendUserRecord(); });
    if (!locked) throw EDatabaseError(lockFailed("Insert"));
    leaveHiddenRecord();
}

void TVkFileDataSet::s_ReplaceWithLock() {
    const bool locked = WithLock(dbengine::RLock, OnRLockFailedOnPost, [this] { ReplaceRecord(); });
    if (!locked) throw EDatabaseError(lockFailed("Post"));
    leaveHiddenRecord();
}

bool TVkFileDataSet::s_DeleteWithLock() {
    const bool locked = WithLock(dbengine::RLock, OnRLockFailedOnDelete, dbengine::DeleteRec);
    if (locked) leaveHiddenRecord();
    if (!locked && !OnRLockFailedOnDelete) ShowEngineMessage(lockFailed("Delete"));
    return locked;
}

bool TVkFileDataSet::s_RestoreWithLock() {
    const bool locked = WithLock(dbengine::RLock, OnRLockFailedOnRestore, dbengine::RecallRec);
    if (!locked && !OnRLockFailedOnRestore) ShowEngineMessage(lockFailed("Restore"));
    return locked;
}

bool TVkFileDataSet::ALock() { return InArea("ALock", dbengine::ALock); }

bool TVkFileDataSet::FLock() { return InArea("FLock", dbengine::FLock); }

bool TVkFileDataSet::RLock() {
    BeginCommand("RLock");
    return dbengine::RLock();
}

void TVkFileDataSet::UnLock() { InArea("UnLock", Unlock); }

void TVkFileDataSet::AppendFromSDF(const std::string& fileName, const std::function<bool()>& isValid) {
    const TVkConditionMaker onLine = OnAreaRecord([&](int) { return !isValid || isValid(); });
    Import("AppendFromSDF", [&] { dbengine::AppendFromSDF(fileName, [&] { return onLine(CurrentArea()); }); });
}

std::int32_t TVkFileDataSet::AppendFromDelimited(const std::string& fileName) {
    std::int32_t count = 0;
    Import("AppendFromDelimited", [&] { count = AppendFromDelimitedFile(fileName, ShowProgress); });
    return count;
}

/// Ends on the last record appended; after a failure, where it began.
void TVkFileDataSet::Import(std::string_view routine, const std::function<void()>& command) {
    const std::int32_t countBefore = InArea(routine, dbengine::RecCount);
    ReturningToRecord(routine, command);
    if (failed() || RecCount() == countBefore) return;
    SafeGo(RecCount());
    ShowVisibleRecord();
}

void TVkFileDataSet::CopyToSDF(const std::string& fileName) {
    KeepingPosition("CopyToSDF", [&] { dbengine::CopyToSDF(fileName); });
}

void TVkFileDataSet::CopyToMerge(const std::string& fileName, WordProcessorType target,
                                 const std::function<void()>& cleanup) {
    KeepingPosition("CopyToMerge", [&] { dbengine::CopyToMerge(fileName, target, cleanup); });
}

std::int32_t TVkFileDataSet::CopyToDelimited(const std::string& fileName) {
    std::int32_t count = 0;
    KeepingPosition("CopyToDelimited", [&] { count = CopyToDelimitedText(fileName, false); });
    return count;
}

std::int32_t TVkFileDataSet::CopyToDelimitedWithList(const std::string& fileName) {
    std::int32_t count = 0;
    KeepingPosition("CopyToDelimitedWithList", [&] { count = CopyToDelimitedText(fileName, true); });
    return count;
}

void TVkFileDataSet::CopyFrom(std::int32_t recNo) {
    TDbfArea& area = BeginCommand("CopyFrom");
    std::string bytes = Spaces(area.RecordLen);
    if (!readRecords(area, recNo, bytes)) return;
    const Record source = FieldProps().RecordIn(bytes);
    BeginFieldWrite();
    for (int n = 1; n <= source.fieldCount(); ++n) area.UserRec.copyField(n, source, n);
    EndFieldWrite();
    for (int n = 1; n <= source.fieldCount() && !failed(); ++n) {
        if (source.field(n).isMemo()) StoreMemo(n, [&] { return CopyMemo(CurrentArea(), source.memoBlock(n)); });
    }
}

void TVkFileDataSet::CommitDbf() { InArea("CommitDbf", dbengine::CommitDbf); }

void TVkFileDataSet::FlushDbf() { InArea("FlushDbf", dbengine::FlushDbf); }

std::string TVkFileDataSet::DBF() { return InArea("DBF", DbfName); }

std::string TVkFileDataSet::LUpdate() { return InArea("LUpdate", dbengine::LUpdate); }

std::string TVkFileDataSet::Peek(int fieldNum, std::int32_t recordNum) {
    return InArea("Peek", dbengine::Peek, fieldNum, recordNum);
}

void TVkFileDataSet::Poke(std::string_view text, int fieldNum, std::int32_t recordNum) {
    InArea("Poke", dbengine::Poke, text, fieldNum, recordNum);
}

void TVkFileDataSet::ReplaceAllRecords() {
    Cancel();
    ReturningToRecord("ReplaceAllRecords", dbengine::ReplaceAllRecords);
}

void TVkFileDataSet::ReplaceNoUpdate() {
    const ScopedValue<bool> noUpdate(workAreas.UpdateIndexOnReplace, false);
    ReplaceRec();
}

void TVkFileDataSet::PackMemoFile() {
    CheckBrowseMode();
    ReturningToRecord("PackMemoFile", PackMemofile);
}

double TVkFileDataSet::ActiveMemos() { return InArea("ActiveMemos", dbengine::ActiveMemos); }

}  // namespace dbengine
