#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dbengine/base/file_mode.h"
#include "dbengine/base/scope_exit.h"
#include "dbengine/table/level.h"
#include "dbengine/table/record.h"
#include "dbengine/table/record_file.h"

namespace dbengine {

/// Encrypts or decrypts bytes in place: a record without its deletion flag, or up to 512 bytes of a memo.
using RecordCipher = std::function<void(std::span<char>)>;

enum class ModifyKind { Closed, Clean, Changed, Appended };

/// An open table file and the record last read from it: the part of a work area that knows nothing of the others.
struct TDbfTable {
    TDbfTable() = default;
    TDbfTable(const TDbfTable&) = delete;
    TDbfTable& operator=(const TDbfTable&) = delete;

    /// The path as it is spelled on disk.
    std::string FileName;
    std::string ShortName;
    std::array<char, 32> Prolog{};
    bool MemoPresent = false;
    int HeaderLen = 0;
    /// With the deletion flag.
    int RecordLen = 0;
    std::vector<TDbfFieldDesc> Fields;
    ModifyKind ModifyState = ModifyKind::Closed;
    /// YYYYMMDD.
    std::string LastUpdate;

    /// The current record as it was read or last written, decrypted and in ANSI (or in `TextEncoding`). Its bytes stay
    /// at one address for as long as the table is open.
    Record RecBuf;
    std::string recBufBytes;
    std::int32_t RecordCount = 0;
    /// 0 in an empty table; `RecordCount` + 1 past the end.
    std::int32_t CurRecNo = 0;
    bool AtEof = false;
    bool AtBof = false;

    int OpenFileMode = modeExclusiveReadWrite;
    bool OemTranslate = false;
    /// The encoding of the text in `RecBuf` when a code-page file beside the table names one other than ANSI and OEM:
    /// "UTF-8", "CP1251". Its bytes are then those of the file. Empty for ANSI.
    std::string TextEncoding;
    RecordCipher EncryptProc;
    RecordCipher DecryptProc;
    RecordFile DbfFile;
    /// An `AppendBatch` is running.
    bool batching = false;
    bool mdxFlagChanged = false;

    int NumFields() const { return static_cast<int>(Fields.size()); }
    int version() const { return static_cast<unsigned char>(Prolog[0]); }
    bool modified() const { return ModifyState == ModifyKind::Changed || ModifyState == ModifyKind::Appended; }
    bool hasRecord(std::int32_t recNo) const { return recNo >= 1 && recNo <= RecordCount; }
};

/// Where `Prolog` says whether the table has a production index.
constexpr std::size_t mdxFlagOffset = 28;

inline bool IsDbase2(const TDbfTable& table) { return table.version() == dBase2; }
inline bool IsLevel7(const TDbfTable& table) { return table.version() == level7 || table.version() == level7NoMemo; }
/// The file's name without its folder, cut to 12 characters.
std::string ShortDbfName(const TDbfTable& table);

// Those of the following that return a flag record their failure through `SetError` and return false.

/// Opens `FileName` in `OpenFileMode` and reads its header, but no record. A failure leaves the table closed.
bool OpenDbf(TDbfTable& table);
/// Writes a pending header and closes the file.
bool CloseDbf(TDbfTable& table);

/// Reads a record into `RecBuf` and makes it current. Records asked for in sequence, in either direction, are read in
/// blocks when nobody else can write the file, or inside a `ReadAhead`.
bool GetDbfRecord(TDbfTable& table, std::int32_t recNo);
/// Fills `records` with whole records from `first` on, in the form of `RecBuf`, and leaves the current record alone.
bool readRecords(TDbfTable& table, std::int32_t first, std::span<char> records);

/// Writes `RecBuf` as a record; any number beyond the last appends, and makes the new record current.
/// An append brings the end mark and the header's count with it, so a program that dies loses nothing.
bool PutDbfRecord(TDbfTable& table, std::int32_t recNo);
inline bool AppendDbfRecord(TDbfTable& table) { return PutDbfRecord(table, table.RecordCount + 1); }
/// Takes back the record that was appended last, in the file and its header. Records nothing; false when the disk
/// refused, and the record then stays.
bool withdrawLastRecord(TDbfTable& table);
/// Whether the header in the file says that the table has a production index. A program that rewrites the table
/// without keeping its index clears it.
bool productionIndexClaimed(TDbfTable& table);
/// Says so in the header, at once where the table may be written. Throws `os::FileError`.
void claimProductionIndex(TDbfTable& table);
/// Writes only the deletion flag of `RecBuf`.
bool WriteDeleteFlag(TDbfTable& table, std::int32_t recNo);

/// Stamps today's date into the header and, unless other users may be appending, the record count. A failure is
/// thrown as the file's own exception.
void UpdateDbfHeader(TDbfTable& table);
/// Writes date and count; for whoever knows that nobody else is appending. A failure is thrown likewise.
void writeRecordCount(TDbfTable& table);
/// After changes: updates the header and forces the file to disk.
bool FlushDbfFile(TDbfTable& table);

/// The number of records that the file holds now. What follows an end mark, or is no record, is not counted.
std::int32_t PhysRecCount(TDbfTable& table);

enum class Direction { FromFile, ToFile };

/// Converts whole records between the file's form and that of `RecBuf`.
void TranslateRecords(Direction direction, bool oem, const RecordCipher& cipher, int recordLength,
                      std::span<char> records);

/// The user record has the layout of `RecBuf`, so these copy bytes and no value can change on the way.
inline void DbfToUserRec(const TDbfTable& table, Record user) { user.assign(table.RecBuf.view()); }
inline void UserRecToDbf(TDbfTable& table, const Record& user) { table.RecBuf.assign(user.view()); }

/// Lets one scan read a shared table in blocks. What others write meanwhile may go unseen until it ends.
class ReadAhead {
public:
    explicit ReadAhead(RecordFile& file) : file_(file) { file_.beginScan(); }
    explicit ReadAhead(TDbfTable& table) : ReadAhead(table.DbfFile) {}
    ~ReadAhead() { file_.endScan(); }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

private:
    RecordFile& file_;
};

/// Gathers the records appended to an exclusive table and writes them in blocks; on a shared table it does nothing.
/// The table must stay open while it lives. When a write fails, the records gathered are lost and the count falls back.
class AppendBatch {
public:
    explicit AppendBatch(TDbfTable& table)
        : table_(table), batching_(table.batching, table.DbfFile.hasNoOtherWriter()) {}

    /// Writes the rest; false after a recorded error. Without it, the table's next append, flush or close does.
    bool finish();

private:
    TDbfTable& table_;
    ScopedValue<bool> batching_;
};

}  // namespace dbengine
