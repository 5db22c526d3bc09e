#include "dbengine/area/pack.h"

#include "dbengine/area/cursor.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/paths.h"
#include "dbengine/table/header.h"
#include "platform/os/replace.h"

namespace dbengine {
namespace {

enum class Keep { All, Live, None };

std::string_view storedRecord(TDbfArea& area, std::int32_t recNo) {
    const std::string_view bytes = area.DbfFile.read(recNo);
    if (bytes.empty()) throw Failure(errUnexpectedEof, "File:  " + area.FileName + "  [GetDbfRecord]");
    return bytes;
}

bool hasDeletedRecord(TDbfArea& area) {
    for (std::int32_t recNo = 1; recNo <= area.RecordCount; ++recNo) {
        if (storedRecord(area, recNo).starts_with('*')) return true;
    }
    return false;
}

/// Moves the memos of a record, given as it is in the file, and puts their new numbers into it.
void carryMemos(const TDbfArea& area, std::int32_t recNo, std::span<char> bytes, MemoPacker& memos) {
    TranslateRecords(Direction::FromFile, false, area.DecryptProc, area.RecordLen, bytes);
    Record record(area.Fields, bytes);
    for (int n = 1; n <= record.fieldCount(); ++n) {
        if (record.field(n).isMemo() && record.memoBlock(n) != 0) {
            record.setMemoBlock(n, memos.carry(record.memoBlock(n), recNo));
        }
    }
    TranslateRecords(Direction::ToFile, false, area.EncryptProc, area.RecordLen, bytes);
}

/// Writes the table anew into `file`, header and all, and returns its record count.
std::int32_t writeKept(TDbfArea& area, Keep keep, os::File& file, MemoPacker* memos) {
    std::string header(static_cast<std::size_t>(area.HeaderLen), '\0');
    area.DbfFile.file().readExactlyAt(0, header);

    os::FileWriter writer(file, header.size());
    std::string record;
    std::int32_t kept = 0;
    for (std::int32_t recNo = 1; keep != Keep::None && recNo <= area.RecordCount; ++recNo) {
        record = storedRecord(area, recNo);
        if (keep == Keep::Live && record.starts_with('*')) continue;
        if (memos) carryMemos(area, recNo, record, *memos);
        writer.write(record);
        ++kept;
    }
    writer.write({&endOfFileMark, 1});
    writer.flush();
    stampHeader(header, kept);
    file.writeAt(0, header);
    return kept;
}

/// A memo file that a link has put elsewhere can't be swapped together with its table.
os::Path stageMemoFile(const TDbfArea& area, const os::FileSetReplacement& files) {
    const os::Path memos = os::throughLinks(companionPath(area.FileName, MemoExt(area.version())));
    if (!files.canHold(memos)) throw os::FileError(os::FileCall::Write, memos, EXDEV);
    return files.stage(memos);
}

/// Shows the index code the staged table in place of the area's own.
void stageIndex(TDbfArea& area, os::File& table, std::int32_t recordCount, os::FileSetReplacement& files) {
    const ScopedValue<RecordFile> stagedRecords(area.DbfFile, RecordFile());
    const ScopedValue<std::int32_t> stagedCount(area.RecordCount, recordCount);
    area.DbfFile.setLayout(area.HeaderLen, area.RecordLen);
    area.DbfFile.attach(std::move(table), modeExclusiveReadWrite);
    IndexHooks.IndexStage(files);
    table = std::move(area.DbfFile.file());
}

/// Builds the table, its memo file and its index beside the old ones, swaps them in, and goes on with the new.
void restage(TDbfArea& area, Keep keep) {
    if (!modeWrites(area.OpenFileMode)) throw os::FileError(os::FileCall::Write, area.FileName, EACCES);
    if (area.modified()) UpdateDbfHeader(area);
    const bool withMemos = area.MemoInfo && MemoHooks.MemoPack;

    const os::Path table = os::throughLinks(area.FileName);
    os::FileSetReplacement files(table);
    // It is ours alone from the moment it takes the old file's place.
    os::File file = os::File::create(files.stage(table), os::Share::Exclusive);
    std::unique_ptr<MemoPacker> memos;
    if (withMemos) memos = MemoHooks.MemoPack(stageMemoFile(area, files));
    const std::int32_t kept = writeKept(area, keep, file, memos.get());
    if (memos) memos->finish();
    memos.reset();
    if (IndexActive() && IndexHooks.IndexStage) stageIndex(area, file, kept, files);
    files.commit();

    area.DbfFile.attach(std::move(file), modeExclusiveReadWrite);
    area.RecordCount = kept;
    area.LastUpdate = formatDate(today());
    if (withMemos) {
        const UncheckedScope unchecked;
        MemoHooks.MemoClose();
        MemoHooks.MemoOpen(area.FileName);
        if (!area.MemoInfo) throw recordedFailure();
        clearError();
    }
}

void packFile(TDbfArea& area) {
    if (area.MemoInfo || hasDeletedRecord(area) || !modeWrites(area.OpenFileMode)) return restage(area, Keep::Live);
    UpdateDbfHeader(area);
    area.DbfFile.cutBack(area.RecordCount);
}

void returnToShared(const TDbfArea& area, const std::string& routine) {
    if (const int code = ReopenDbf(false)) {
        SetError(code, "Cannot re-open database sharable. " + area.FileName + " [" + routine + "]");
    }
}

/// Runs `work` with the table exclusive. False, without running it, when someone else has the table open.
bool whileExclusive(TDbfArea& area, const std::string& routine, const std::function<void()>& work) {
    if (area.ExclusiveUse) {
        work();
        return true;
    }
    const bool exclusive = ReopenDbf(true) == 0;
    try {
        if (exclusive) work();
    } catch (...) {
        ReopenDbf(false);
        throw;
    }
    returnToShared(area, routine);
    return exclusive;
}

/// The frame of `Pack` and `Zap`; `rewrite` throws its failures.
bool removeRecords(TDbfArea& area, const std::string& routine, const std::string& failureText,
                   const std::function<void()>& rewrite) {
    const bool done = whileExclusive(area, routine, [&] {
        const RelationPause pause(area);
        if (!recordingFailure(failureText + area.FileName, rewrite)) return;
        area.RecordCount == 0 ? moveToNothing(area) : Dbf4RawGo(1);
        if (!failed() && IndexActive()) IndexHooks.IndexReindex();
    });
    if (!done || failed()) return false;
    DoRelation();
    return true;
}

void rewriteVisibleRecords(TDbfArea& area) {
    for (GoTop(); !failed() && !dEOF(); Skip(1)) {
        Record& record = area.UserRec;
        for (int n = 1; n <= record.fieldCount(); ++n) {
            if (!record.field(n).isMemo() || record.memoBlock(n) == 0) continue;
            const std::int32_t copy = MemoHooks.MemoCopyInPlace(SelectedArea(), record.memoBlock(n));
            if (failed()) return;
            if (copy != record.memoBlock(n)) record.setMemoBlock(n, copy);
        }
        Replace();
        if (failed()) return;
    }
}

}  // namespace

bool Pack() {
    TDbfArea* area = beginCommand("Pack");
    if (!area) return false;
    RefreshRecCount();
    return area->RecordCount == 0 || removeRecords(*area, "Pack", "Error packing ", [&] { packFile(*area); });
}

bool Zap() {
    TDbfArea* area = beginCommand("Zap");
    if (!area || lacksMemoService(*area, "ZAP " + area->FileName)) return false;
    return removeRecords(*area, "Zap", "Error zapping ", [&] { restage(*area, Keep::None); });
}

void ReplaceAllRecords() {
    TDbfArea* area = beginCommand("ReplaceAllRecords");
    if (!area || lacksMemoService(*area, "ReplaceAllRecords()")) return;
    const std::int32_t start = area->CurRecNo;
    if (!whileExclusive(*area, "ReplaceAllRecords", [&] { rewriteVisibleRecords(*area); })) {
        return SetError(errExclusiveRequired, " " + area->FileName + " [ReplaceAllRecords]");
    }
    keepingError([&] { GoValid(start); });
}

bool packMemosOnly() {
    TDbfArea* area = beginCommand("PackMemofile");
    if (!area || !recordingFailure("Error packing " + area->FileName, [&] { restage(*area, Keep::All); })) return false;
    // Both buffers hold the old numbers.
    if (area->hasRecord(area->CurRecNo)) {
        const ScopedValue<bool> bof(area->AtBof, bool{area->AtBof});
        const ScopedValue<bool> eof(area->AtEof, bool{area->AtEof});
        return fetch(*area, area->CurRecNo);
    }
    return true;
}

}  // namespace dbengine
