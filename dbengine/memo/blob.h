#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Memos as bytes. The selected table has at most one BLOB open. Failures are recorded, and the result is then 0.
//
// What is written reaches the file in one piece when the BLOB is closed. The memo file stays locked until then.

namespace dbengine {

enum class BlobAccess { None, Read, Write };

/// Text is OEM in the file and ANSI in the caller's buffer.
enum class BlobText {
    /// Text when `NewBlob` was asked to decide by content and the whole BLOB looks like text; else binary.
    Automatic,
    Text,
    Binary,
};

/// Converting between the code pages does not change the answer, so reader and writer agree.
bool looksLikeText(std::string_view bytes);

enum class BlobOrigin { Start, Current, End };

/// Opens the memo at `block` for reading (0: an empty one), or a memo of `size` bytes for writing, which in a dBASE IV
/// file replaces that at `block` when it fits there. Returns the number for the record.
std::int32_t OpenBlob(std::int32_t block, BlobAccess mode, std::int32_t size);
/// The same with no size: writing always goes to new blocks, so the old memo stays readable.
std::int32_t NewBlob(bool decideByContent, std::int32_t block, BlobAccess mode);

BlobAccess BlobMode();

/// Both return the number of bytes moved.
std::int32_t ReadBlobStream(std::span<char> buffer, BlobText setting);
std::int32_t WriteBlobStream(std::string_view bytes, BlobText setting);
/// Returns the new position.
std::int32_t SeekBlob(std::int32_t offset, BlobOrigin origin);

/// Closes the BLOB. False when what was written could not be stored: its number must then not get into a record.
bool DestroyBlobDescriptor();

/// Frees a memo that no record refers to any more. Only dBASE IV files keep track of free blocks.
void DeleteBlob(std::int32_t block);

/// Stores `bytes` in place of the memo at `block` (0: a new one) and returns its number. No bytes: `DeleteBlob`, 0.
std::int32_t WriteBlobField(std::int32_t block, std::string_view bytes, BlobText setting);
/// Opens a memo and reads its beginning; `ReadOpenBlob` goes on from there.
std::int32_t ReadBlob(std::int32_t block, std::span<char> buffer);
std::int32_t ReadOpenBlob(std::span<char> buffer);

}  // namespace dbengine
