#include "dbengine/table/table.h"

#include <limits>

#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/table/header.h"
#include "platform/os/replace.h"

namespace dbengine {
namespace {

constexpr std::size_t batchBytes = 512 * 1024;
constexpr std::size_t stampSize = 8;

void release(TDbfTable& table) {
    table.DbfFile.close();
    table.ModifyState = ModifyKind::Closed;
    table.RecBuf = {};
    table.recBufBytes.clear();
    table.Fields.clear();
    table.RecordCount = 0;
}

/// A file that ends before the records that its header counts has lost some. Only the repair switch opens it, for a
/// first write would make the header agree with the loss.
void refuseCutShort(const TDbfTable& table) {
    const std::uint32_t claimed = IsDbase2(table) ? load16(&table.Prolog[1]) : load32(&table.Prolog[4]);
    // A count that no table can reach, such as FFFFFFFFh, is what some writers leave, not a loss.
    constexpr std::uint32_t reachable = std::numeric_limits<std::int32_t>::max();
    if (claimed <= static_cast<std::uint32_t>(table.RecordCount) || claimed > reachable) return;
    throw Failure(errUnexpectedEof, table.FileName + " ends after " + std::to_string(table.RecordCount) +
                                        " records, but its header counts " + std::to_string(claimed) +
                                        ". [Use/OpenDbf]");
}

void open(TDbfTable& table) {
    failingWith("Failure to open " + table.FileName + " [USE/OpenDbf]", [&] {
        for (const os::Path& anchor : {os::Path(table.FileName), os::throughLinks(table.FileName)})
            os::recoverFileSet(anchor);
        table.DbfFile.attach(openInMode(table.FileName, table.OpenFileMode), table.OpenFileMode);
    });
    table.FileName = table.DbfFile.file().path();
    table.ShortName = ShortDbfName(table);
    readHeader(table);
    if (tableSettings.AutoFixRecCount)
        table.RecordCount = PhysRecCount(table);
    else
        refuseCutShort(table);

    table.recBufBytes = Spaces(table.RecordLen);
    table.RecBuf = Record(table.Fields, table.recBufBytes);
    table.ModifyState = ModifyKind::Clean;
    table.AtBof = table.AtEof = table.RecordCount == 0;
    table.CurRecNo = table.AtEof ? 0 : 1;
}

/// Writes the records that are held back and counts them in the header, or else leaves the table without them.
void writeAppended(TDbfTable& table) {
    if (table.DbfFile.gatheredBytes() == 0) return;
    const std::int32_t countBefore = table.DbfFile.firstGathered() - 1;
    try {
        table.DbfFile.writeGathered();
        writeRecordCount(table);
    } catch (const os::FileError&) {
        table.DbfFile.cutBack(countBefore);
        table.RecordCount = countBefore;
        table.CurRecNo = std::min(table.CurRecNo, countBefore + 1);
        table.AtEof = table.CurRecNo > countBefore;
        throw;
    }
}

void append(TDbfTable& table, std::string_view record) {
    table.CurRecNo = ++table.RecordCount;
    table.DbfFile.gather(table.CurRecNo, record);
    if (!table.batching || table.DbfFile.gatheredBytes() >= batchBytes) writeAppended(table);
    table.ModifyState = ModifyKind::Appended;
}

void overwrite(TDbfTable& table, std::int32_t recNo, std::string_view bytes) {
    table.DbfFile.write(recNo, 0, bytes);
    if (table.ModifyState != ModifyKind::Appended) table.ModifyState = ModifyKind::Changed;
}

/// Returns 0 or the error code.
int writeRecord(TDbfTable& table, std::int32_t recNo) {
    const std::int32_t most = IsDbase2(table) ? 0xFFFF : std::numeric_limits<std::int32_t>::max() - 1;
    if (recNo < 1 || (recNo > table.RecordCount && table.RecordCount >= most)) return errOutOfRange;
    if (!modeWrites(table.OpenFileMode)) return errAccessDenied;

    const ScopeExit restore([&] {
        TranslateRecords(Direction::FromFile, table.OemTranslate, table.DecryptProc, table.RecordLen,
                         table.recBufBytes);
    });
    TranslateRecords(Direction::ToFile, table.OemTranslate, table.EncryptProc, table.RecordLen, table.recBufBytes);
    return codeOf([&] {
        recNo > table.RecordCount ? append(table, table.recBufBytes) : overwrite(table, recNo, table.recBufBytes);
    });
}

/// Records `code`, unless it is 0, as a failure of `routine` on the table.
bool succeeded(int code, const TDbfTable& table, std::string_view routine) {
    if (code != 0) SetError(code, ("File:  " + table.FileName).append(routine));
    return code == 0;
}

bool rejectRecordNumber(const TDbfTable& table, std::int32_t recNo) {
    SetError(errOutOfRange, "Invalid record number = " + std::to_string(recNo).substr(0, 6) + " (" + table.FileName +
                                ")  [GetDbfRecord]");
    return false;
}

bool looksLikeRecord(std::string_view bytes) { return bytes.starts_with(' ') || bytes.starts_with('*'); }

}  // namespace

std::string ShortDbfName(const TDbfTable& table) { return firstCharacters(JustFileName(table.FileName), 12); }

bool OpenDbf(TDbfTable& table) {
    table.FileName = DefaultExt(table.FileName, "DBF");
    const std::string readDetail = "Error reading " + table.FileName + " [Use/OpenDbf]";
    try {
        failingWith(readDetail, [&] { open(table); });
        return true;
    } catch (const Failure& failure) {
        release(table);
        SetError(failure.code(), failure.what());
        if (failure.code() == errFieldType) SetError(errFieldType, readDetail);
        return false;
    }
}

bool CloseDbf(TDbfTable& table) {
    clearError();
    const int code = table.modified() ? codeOf([&] { UpdateDbfHeader(table); }) : 0;
    release(table);
    return succeeded(code, table, " [CloseDbf(" + table.FileName + ")]");
}

bool GetDbfRecord(TDbfTable& table, std::int32_t recNo) {
    if (!table.hasRecord(recNo)) return rejectRecordNumber(table, recNo);
    table.AtBof = table.AtEof = false;
    std::string_view bytes;
    const int code = codeOf([&] { bytes = table.DbfFile.read(recNo); });
    if (bytes.empty()) return succeeded(code != 0 ? code : errUnexpectedEof, table, "  [GetDbfRecord]");

    table.RecBuf.assign(bytes);
    TranslateRecords(Direction::FromFile, table.OemTranslate, table.DecryptProc, table.RecordLen, table.recBufBytes);
    table.CurRecNo = recNo;
    return true;
}

bool readRecords(TDbfTable& table, std::int32_t first, std::span<char> records) {
    const std::int64_t last = first + std::ssize(records) / table.RecordLen - 1;
    if (first < 1 || last > table.RecordCount) return rejectRecordNumber(table, first);
    const int code = codeOf([&] {
        writeAppended(table);
        table.DbfFile.file().readExactlyAt(table.DbfFile.offsetOf(first), records);
    });
    if (!succeeded(code == os::ReadPastEnd ? errUnexpectedEof : code, table, "  [GetDbfRecord]")) return false;
    TranslateRecords(Direction::FromFile, table.OemTranslate, table.DecryptProc, table.RecordLen, records);
    return true;
}

bool PutDbfRecord(TDbfTable& table, std::int32_t recNo) {
    return succeeded(writeRecord(table, recNo), table, " [Replace/Append/PutDbfRecord]");
}

bool WriteDeleteFlag(TDbfTable& table, std::int32_t recNo) {
    const int code = table.hasRecord(recNo) && modeWrites(table.OpenFileMode)
                         ? codeOf([&] { overwrite(table, recNo, table.RecBuf.view().substr(0, 1)); })
                         : writeRecord(table, recNo);
    return succeeded(code, table, " [DeleteRec/RecallRec]");
}

bool withdrawLastRecord(TDbfTable& table) {
    if (table.RecordCount < 1 || table.DbfFile.gatheredBytes() > 0) return false;
    const std::int32_t count = table.RecordCount - 1;
    const std::array<char, stampSize> stamped = [&] {
        std::array<char, stampSize> bytes{};
        std::copy_n(table.Prolog.begin(), stampSize, bytes.begin());
        stampHeader(bytes, count);
        return bytes;
    }();
    // The count goes first: a record past it is no longer in the table, whatever becomes of the file's end.
    if (codeOf([&] { table.DbfFile.file().writeAt(0, {stamped.data(), stampSize}); }) != 0) return false;
    std::copy_n(stamped.begin(), stampSize, table.Prolog.begin());
    table.DbfFile.cutBack(count);
    table.RecordCount = count;
    table.CurRecNo = count + 1;
    table.AtEof = true;
    return true;
}

bool productionIndexClaimed(TDbfTable& table) {
    if (IsDbase2(table)) return true;
    char flag = 1;
    codeOf([&] { table.DbfFile.file().readAt(mdxFlagOffset, {&flag, 1}); });
    return flag != 0;
}

void claimProductionIndex(TDbfTable& table) {
    if (IsDbase2(table)) return;
    table.Prolog[mdxFlagOffset] = 1;
    if (modeWrites(table.OpenFileMode)) table.DbfFile.file().writeAt(mdxFlagOffset, {&table.Prolog[mdxFlagOffset], 1});
}

void writeRecordCount(TDbfTable& table) {
    stampHeader(table.Prolog, table.RecordCount);
    table.DbfFile.file().writeAt(0, {table.Prolog.data(), stampSize});
}

// Only the bytes that are ours to change are written, so what others keep in the header survives. Each of their
// appends has brought the count along, and ours may be older.
void UpdateDbfHeader(TDbfTable& table) {
    if (!modeWrites(table.OpenFileMode)) return;
    writeAppended(table);
    os::File& file = table.DbfFile.file();
    if (table.DbfFile.hasNoOtherWriter()) {
        writeRecordCount(table);
    } else {
        const std::size_t dateOffset = IsDbase2(table) ? 3 : 1;
        stampHeader(table.Prolog, table.RecordCount);
        file.writeAt(dateOffset, {&table.Prolog[dateOffset], 3});
    }
    if (table.mdxFlagChanged) file.writeAt(mdxFlagOffset, {&table.Prolog[mdxFlagOffset], 1});
    table.mdxFlagChanged = false;
    table.LastUpdate = formatDate(today());
}

bool FlushDbfFile(TDbfTable& table) {
    clearError();
    if (!table.modified()) return true;
    UpdateDbfHeader(table);
    table.ModifyState = ModifyKind::Clean;
    FlushFile(table.DbfFile.file());
    return !failed();
}

std::int32_t PhysRecCount(TDbfTable& table) {
    writeAppended(table);
    const std::int32_t capacity = table.DbfFile.capacity();
    std::int32_t count = std::min(table.RecordCount, capacity);
    const ReadAhead readAhead(table);
    while (count < capacity && looksLikeRecord(table.DbfFile.read(count + 1))) ++count;
    return count;
}

void TranslateRecords(Direction direction, bool oem, const RecordCipher& cipher, int recordLength,
                      std::span<char> records) {
    const auto length = static_cast<std::size_t>(recordLength);
    for (; (oem || cipher) && records.size() >= length; records = records.subspan(length)) {
        const std::span<char> data = records.subspan(1, length - 1);
        if (oem && direction == Direction::ToFile) ansiToOem(data);
        if (cipher) cipher(data);
        if (oem && direction == Direction::FromFile) oemToAnsi(data);
    }
}

bool AppendBatch::finish() {
    return succeeded(codeOf([&] { writeAppended(table_); }), table_, " [Replace/Append/PutDbfRecord]");
}

}  // namespace dbengine
