#include "dbengine/memo/blob.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "dbengine/base/strings.h"
#include "dbengine/memo/access.h"
#include "dbengine/memo/free_list.h"

namespace dbengine {
namespace {

constexpr std::size_t largestBlob = std::numeric_limits<std::int32_t>::max() - blockHeaderSize;

/// Drops the open BLOB and records the error.
void BlobError(MemoFile& memos, int code, std::int32_t block, const std::string& routine) {
    memos.blob = {};
    MemoError(memos, code, std::to_string(block) + " " + memos.name() + recordText() + " [" + routine + "]");
}

/// Runs `work`, and gives what it throws to `BlobError`. True when nothing was thrown.
template <class Work>
bool tryBlob(MemoFile& memos, std::int32_t block, const std::string& routine, Work&& work) {
    int code = 0;
    try {
        code = codeOf(std::forward<Work>(work));
    } catch (const Failure& failure) {
        code = failure.code();
    }
    if (code != 0) BlobError(memos, code, block, routine);
    return code == 0;
}

void openForReading(const MemoFile& memos, BlobDescriptor& blob) {
    if (blob.block == 0) return;
    if (!memos.holds(blob.block)) throw Failure(errMemoAddress, memos.name());
    blob.data = memos.read(blob.block).data;
    blob.automaticIsText = blob.automaticIsText && looksLikeText(blob.data);
}

void openForWriting(MemoFile& memos, BlobDescriptor& blob) {
    if (blob.size && !diskHasRoom(memos, *blob.size)) throw Failure(errMemoDiskFull, memos.name());
    const std::int32_t end = memos.LockMemoPadAndSeekEOF("CreateBlobDescriptor");
    blob.oldBlock = blob.block;
    blob.block = blob.size ? AllocateMemoBlocks(memos, *blob.size, blob.oldBlock, end) : end;
}

std::int32_t CreateBlobDescriptor(BlobDescriptor blob) {
    MemoFile* memos = requireMemoFile("CreateBlobDescriptor");
    if (!memos || !DestroyBlobDescriptor()) return 0;
    blob.block = std::abs(blob.block);
    const bool opened = tryBlob(*memos, blob.block, "CreateBlobDescriptor", [&] {
        blob.mode == BlobAccess::Write ? openForWriting(*memos, blob) : openForReading(*memos, blob);
    });
    if (!opened) return 0;
    memos->blob = std::move(blob);
    return memos->kind() == dBase3 ? -memos->blob.block : memos->blob.block;
}

/// The selected table's BLOB, if it has one open.
BlobDescriptor* openBlob() {
    const TDbfArea* area = currentArea();
    return area && area->MemoInfo && area->MemoInfo->blob.mode != BlobAccess::None ? &area->MemoInfo->blob : nullptr;
}

}  // namespace

bool looksLikeText(std::string_view bytes) {
    constexpr std::string_view allowedControls = "\t\n\r\x0F\x14\x15";
    return std::ranges::all_of(bytes, [&](char c) {
        return static_cast<unsigned char>(c) >= ' ' || allowedControls.find(c) != std::string_view::npos;
    });
}

std::int32_t OpenBlob(std::int32_t block, BlobAccess mode, std::int32_t size) {
    BlobDescriptor blob{.mode = mode, .block = block};
    if (mode == BlobAccess::Write && size >= 0) blob.size = static_cast<std::size_t>(size);
    return CreateBlobDescriptor(std::move(blob));
}

std::int32_t NewBlob(bool decideByContent, std::int32_t block, BlobAccess mode) {
    return CreateBlobDescriptor({.mode = mode, .block = block, .automaticIsText = decideByContent});
}

BlobAccess BlobMode() { return openBlob() ? openBlob()->mode : BlobAccess::None; }

std::int32_t ReadBlobStream(std::span<char> buffer, BlobText setting) {
    if (BlobMode() != BlobAccess::Read) return 0;
    BlobDescriptor& blob = *openBlob();
    if (blob.position >= blob.data.size() || buffer.empty()) return 0;
    const std::size_t count = blob.data.copy(buffer.data(), buffer.size(), blob.position);
    if (setting == BlobText::Text || (setting == BlobText::Automatic && blob.automaticIsText)) {
        oemToAnsi(buffer.first(count));
    }
    blob.position += count;
    return static_cast<std::int32_t>(count);
}

std::int32_t WriteBlobStream(std::string_view bytes, BlobText setting) {
    if (BlobMode() != BlobAccess::Write) return 0;
    BlobDescriptor& blob = *openBlob();
    if (blob.size) bytes = bytes.substr(0, *blob.size - std::min(*blob.size, blob.position));
    if (bytes.empty()) return 0;
    const std::size_t end = blob.position + bytes.size();
    if (end > largestBlob) {
        BlobError(*currentArea()->MemoInfo, errMemoDiskFull, blob.block, "WriteBlobStream");
        return 0;
    }
    if (blob.data.size() < end) blob.data.resize(end);
    blob.data.replace(blob.position, bytes.size(), bytes);
    if (setting == BlobText::Text) ansiToOem(std::span(blob.data).subspan(blob.position, bytes.size()));
    if (setting != BlobText::Automatic) blob.automaticIsText = false;
    blob.position = end;
    return static_cast<std::int32_t>(bytes.size());
}

std::int32_t SeekBlob(std::int32_t offset, BlobOrigin origin) {
    BlobDescriptor* blob = openBlob();
    if (!blob || blob->block == 0) return 0;
    const std::size_t end = blob->size.value_or(blob->data.size());
    const std::size_t base = origin == BlobOrigin::Start ? 0 : origin == BlobOrigin::Current ? blob->position : end;
    const auto position = std::clamp<std::int64_t>(static_cast<std::int64_t>(base) + offset, 0, largestBlob);
    blob->position = static_cast<std::size_t>(position);
    return static_cast<std::int32_t>(position);
}

bool DestroyBlobDescriptor() {
    MemoFile* memos = requireMemoFile("DestroyBlobDescriptor");
    if (!memos) return false;
    BlobDescriptor blob = std::exchange(memos->blob, {});
    if (blob.mode != BlobAccess::Write) return true;
    if (blob.automaticIsText && looksLikeText(blob.data)) ansiToOem(blob.data);
    return tryBlob(*memos, blob.block, "DestroyBlobDescriptor", [&] {
        if (blob.data.empty() && blob.block == blob.oldBlock) return memos->UnlockMemo();
        memos->write(blob.block, {.data = std::move(blob.data), .binary = true});
        memos->finishWrite();
    });
}

void DeleteBlob(std::int32_t block) {
    MemoFile* memos = requireMemoFile("DeleteBlob");
    if (!memos || block == 0 || !memos->reusesBlocks() || !memos->LockMemo()) return;
    tryMemo(*memos, errWriteFault, memos->name() + " [EditMemo/CloseMemo]", [&] {
        FreeMemoBlocks(*memos, block);
        memos->UnlockMemo();
    });
}

std::int32_t WriteBlobField(std::int32_t block, std::string_view bytes, BlobText setting) {
    if (bytes.empty()) {
        DeleteBlob(block);
        return 0;
    }
    const std::int32_t size = bytes.size() > largestBlob ? -1 : static_cast<std::int32_t>(bytes.size());
    const std::int32_t stored = OpenBlob(block, BlobAccess::Write, size);
    return stored != 0 && WriteBlobStream(bytes, setting) > 0 && DestroyBlobDescriptor() ? stored : 0;
}

std::int32_t ReadBlob(std::int32_t block, std::span<char> buffer) {
    return OpenBlob(block, BlobAccess::Read, 0) == 0 ? 0 : ReadOpenBlob(buffer);
}

std::int32_t ReadOpenBlob(std::span<char> buffer) { return ReadBlobStream(buffer, BlobText::Automatic); }

}  // namespace dbengine
