#pragma once

#include "dbengine/memo/memo_file.h"

// Reuse of blocks in dBASE IV memo files. The list may be damaged, so no block is written on its word alone.
// The file must be locked. Failures are thrown.

namespace dbengine {

/// Where a memo of `size` data bytes goes: over the one at `oldBlock` when it fits there, else into a free run, else
/// (and in every other kind of file) to `endBlock`. An old memo that is too small is counted as abandoned, but left
/// whole: its record still refers to it.
std::int32_t AllocateMemoBlocks(MemoFile& memos, std::uint64_t size, std::int32_t oldBlock, std::int32_t endBlock);

/// Counts the memo at `block` as abandoned, and links its blocks into the list when the file keeps one.
void FreeMemoBlocks(MemoFile& memos, std::int32_t block);

}  // namespace dbengine
