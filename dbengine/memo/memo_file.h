#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dbengine/memo/blob.h"
#include "dbengine/table/table.h"

namespace dbengine {

constexpr std::size_t blockHeaderSize = 8;

/// A memo's content, whichever kind of file it is in.
struct Memo {
    std::string data;
    /// A dBASE III file stores it behind a block header instead of ending it with a mark.
    bool binary = false;
    /// What a FoxPro block header calls it: 1 is text.
    std::uint32_t foxProType = 1;
};

/// The BLOB that a table has open.
struct BlobDescriptor {
    BlobAccess mode = BlobAccess::None;
    std::int32_t block = 0;
    /// When writing: the size announced, if any, and the memo that is being replaced.
    std::optional<std::size_t> size;
    std::int32_t oldBlock = 0;
    /// All of the content.
    std::string data;
    std::size_t position = 0;
    /// `BlobText::Automatic` means text; while writing, provided that the whole turns out to look like it.
    bool automaticIsText = false;
};

/// An open memo file in one of the three layouts. Blocks are named by the numbers in records, whose sign is ignored.
/// Failures are thrown, as `Failure` or as `os::FileError`.
class MemoFile {
public:
    /// Reads the block size from `file`. `table` lends its ciphers and must outlive this.
    MemoFile(os::File file, int kind, const TDbfTable& table, bool shared);

    std::string name() const { return file_.path(); }
    int kind() const { return kind_; }
    /// dBASE IV and level 7 files alone keep a list of free blocks and a count of abandoned ones.
    bool reusesBlocks() const { return kind_ == dBase4 || kind_ == level7; }
    std::uint32_t blockSize() const { return blockSize_; }
    os::File& file() { return file_; }

    std::uint64_t offsetOf(std::int64_t block) const;
    std::uint32_t blocksFor(std::uint64_t bytes) const;
    /// The first block after the file's header.
    std::uint32_t firstBlock() const;
    /// Whether the file reaches far enough to have a memo there.
    bool holds(std::int32_t block) const;
    /// A number of the file's own byte order; 0 beyond its end.
    std::uint32_t numberAt(std::uint64_t offset) const;
    void setNumberAt(std::uint64_t offset, std::uint32_t value);

    /// A length that runs beyond the file is cut to it.
    Memo read(std::int32_t block) const;
    /// The bytes that `memo` takes up in this file.
    std::uint64_t storedSize(const Memo& memo) const;
    /// Stores it with a single write. Returns the number for the record.
    std::int32_t write(std::int32_t block, const Memo& memo);

    /// Keeps other users from writing. False when one of them does not let go.
    bool LockMemo();
    void UnlockMemo();
    /// Locks, pads the file to whole blocks and returns the block where a new memo goes.
    std::int32_t LockMemoPadAndSeekEOF(const std::string& routine);
    /// Points the header at the end of the file, and unlocks.
    void UpdateMemoHeader();
    /// `UpdateMemoHeader`, then forces the file to disk, unless the table is in the middle of an `AppendBatch`.
    void finishWrite();
    void sync();

    std::uint32_t abandonedBlocks() const;
    void countAbandoned(std::uint32_t blocks);

    /// The blocks that the last text read took. Each write counts them as abandoned: an edit reads, then rewrites.
    std::uint32_t lastReadBlocks = 0;
    BlobDescriptor blob;

private:
    bool hasBlockHeader(const Memo& memo) const;
    std::string readMarkedText(std::uint64_t offset) const;

    os::File file_;
    int kind_;
    const TDbfTable& table_;
    bool shared_;
    std::uint32_t blockSize_ = 512;
    bool locked_ = false;
    bool unsynced_ = false;
};

/// The length, header included, in the dBASE IV block header that `bytes` begin with; none when they begin otherwise.
std::optional<std::uint32_t> usedLength(std::string_view bytes);

}  // namespace dbengine
