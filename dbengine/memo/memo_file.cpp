#include "dbengine/memo/memo_file.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <thread>

#include "dbengine/area/locks.h"
#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"

namespace dbengine {
namespace {

constexpr std::string_view usedMark("\xFF\xFF\x08\x00", 4);
/// Ciphers see a memo in pieces of this size, and dBASE III text is padded to it.
constexpr std::size_t unit = 512;
constexpr std::uint64_t abandonedOffset = 32;
constexpr std::int64_t lockByte = 10;
constexpr int lockAttempts = 11;

void applyCipher(const RecordCipher& cipher, std::span<char> bytes) {
    for (std::size_t at = 0; cipher && at < bytes.size(); at += unit) {
        cipher(bytes.subspan(at, std::min(unit, bytes.size() - at)));
    }
}

std::string readUpTo(const os::File& file, std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    bytes.resize(file.readAt(offset, bytes));
    return bytes;
}

}  // namespace

std::optional<std::uint32_t> usedLength(std::string_view bytes) {
    if (bytes.size() < blockHeaderSize || !bytes.starts_with(usedMark)) return std::nullopt;
    return std::max<std::uint32_t>(load32(&bytes[4]), blockHeaderSize);
}

MemoFile::MemoFile(os::File file, int kind, const TDbfTable& table, bool shared)
    : file_(std::move(file)), kind_(kind), table_(table), shared_(shared) {
    if (kind_ == dBase3) return;
    std::array<char, 24> header{};
    file_.readAt(0, header);
    blockSize_ = kind_ == foxPro ? SwapWord(load16(&header[6])) : load16(&header[20]);
    if (blockSize_ == 0) blockSize_ = static_cast<std::uint32_t>(tableSettings.memoBlockSize);
}

std::uint64_t MemoFile::offsetOf(std::int64_t block) const {
    return static_cast<std::uint64_t>(std::abs(block)) * blockSize_;
}

std::uint32_t MemoFile::blocksFor(std::uint64_t bytes) const {
    return static_cast<std::uint32_t>((bytes + blockSize_ - 1) / blockSize_);
}

std::uint32_t MemoFile::firstBlock() const { return blocksFor(reusesBlocks() ? abandonedOffset + 4 : unit); }

bool MemoFile::holds(std::int32_t block) const { return offsetOf(block) + 1 < file_.size(); }

std::uint32_t MemoFile::numberAt(std::uint64_t offset) const {
    std::array<char, 4> bytes{};
    file_.readAt(offset, bytes);
    return kind_ == foxPro ? SwapLong(load32(bytes.data())) : load32(bytes.data());
}

void MemoFile::setNumberAt(std::uint64_t offset, std::uint32_t value) {
    std::array<char, 4> bytes{};
    store32(bytes.data(), kind_ == foxPro ? SwapLong(value) : value);
    file_.writeAt(offset, {bytes.data(), bytes.size()});
}

std::string MemoFile::readMarkedText(std::uint64_t offset) const {
    std::string text;
    for (;;) {
        std::string piece = readUpTo(file_, offset + text.size(), 4 * unit);
        applyCipher(table_.DecryptProc, piece);
        const std::size_t mark = piece.find(endOfFileMark);
        text.append(piece, 0, mark);
        if (mark != std::string::npos || piece.size() < 4 * unit) return text;
    }
}

Memo MemoFile::read(std::int32_t block) const {
    const std::uint64_t offset = offsetOf(block);
    const std::string header = readUpTo(file_, offset, blockHeaderSize);
    Memo memo;
    std::uint64_t length = 0;
    if (kind_ == foxPro) {
        if (header.size() < blockHeaderSize) throw Failure(errReadFault, name());
        memo.foxProType = SwapLong(load32(&header[0]));
        length = SwapLong(load32(&header[4]));
    } else if (const std::optional<std::uint32_t> used = usedLength(header)) {
        length = *used - blockHeaderSize;
    } else {
        return {readMarkedText(offset)};
    }
    const std::uint64_t start = offset + blockHeaderSize;
    memo.data = readUpTo(file_, start, std::min(length, std::max(file_.size(), start) - start));
    applyCipher(table_.DecryptProc, memo.data);
    memo.binary = kind_ == dBase3 || memo.data.find('\0') != std::string::npos;
    return memo;
}

bool MemoFile::hasBlockHeader(const Memo& memo) const {
    return kind_ != dBase3 || memo.binary || memo.data.find(endOfFileMark) != std::string::npos ||
           memo.data.starts_with(usedMark);
}

std::uint64_t MemoFile::storedSize(const Memo& memo) const {
    return hasBlockHeader(memo) ? blockHeaderSize + memo.data.size() : (memo.data.size() / unit + 1) * unit;
}

std::int32_t MemoFile::write(std::int32_t block, const Memo& memo) {
    const bool withHeader = hasBlockHeader(memo);
    const auto length = static_cast<std::uint32_t>(memo.data.size());
    std::string image(withHeader ? blockHeaderSize : 0, '\0');
    if (kind_ == foxPro) {
        store32(&image[0], SwapLong(memo.foxProType));
        store32(&image[4], SwapLong(length));
    } else if (withHeader) {
        usedMark.copy(image.data(), usedMark.size());
        store32(&image[4], length + blockHeaderSize);
    }
    const std::size_t dataStart = image.size();
    image += memo.data;
    if (!withHeader) image += endOfFileMark;
    image.resize(storedSize(memo));
    applyCipher(table_.EncryptProc, std::span(image).subspan(dataStart));

    unsynced_ = true;
    file_.writeAt(offsetOf(block), image);
    return kind_ == dBase3 && withHeader ? -std::abs(block) : std::abs(block);
}

bool MemoFile::LockMemo() {
    if (blob.mode == BlobAccess::Write) return false;  // its blocks are promised but not yet taken
    for (int attempt = 0; shared_ && !locked_ && attempt < lockAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1 << attempt));
        locked_ = LockWithRetry(file_, lockByte, 1);
    }
    return locked_ || !shared_;
}

void MemoFile::UnlockMemo() {
    if (blob.mode != BlobAccess::Write && std::exchange(locked_, false)) LockBytes(true, file_, lockByte, 1);
}

std::int32_t MemoFile::LockMemoPadAndSeekEOF(const std::string& routine) {
    if (!LockMemo()) throw Failure(errMemoLock, name() + " [" + routine + "]");
    const std::uint64_t size = file_.size();
    if (kind_ == dBase3 && size == unit + 1) return 1;  // a new file's end mark gives way

    const std::uint32_t end = std::max(blocksFor(size), firstBlock());
    if (end > std::numeric_limits<std::int32_t>::max()) throw Failure(errMemoDiskFull, name());
    if (offsetOf(end) != size) failingWith(name() + " [LockMemoPadAndSeekEOF]", [&] { file_.resize(offsetOf(end)); });
    return static_cast<std::int32_t>(end);
}

void MemoFile::UpdateMemoHeader() {
    if (codeOf([&] { setNumberAt(0, blocksFor(file_.size())); }) != 0) {
        throw Failure(errWriteFault, name() + " [UpdateMemoHeader()]");
    }
    countAbandoned(lastReadBlocks);
    UnlockMemo();
}

void MemoFile::finishWrite() {
    UpdateMemoHeader();
    if (!table_.batching) failingWith("Unable to flush file [FlushFile]", [&] { sync(); });
}

void MemoFile::sync() {
    if (std::exchange(unsynced_, false)) file_.sync();
}

std::uint32_t MemoFile::abandonedBlocks() const { return reusesBlocks() ? numberAt(abandonedOffset) : 0; }

void MemoFile::countAbandoned(std::uint32_t blocks) {
    if (blocks == 0 || !reusesBlocks()) return;
    if (codeOf([&] { setNumberAt(abandonedOffset, abandonedBlocks() + blocks); }) != 0) {
        throw Failure(errWriteFault, name());
    }
}

}  // namespace dbengine
