#pragma once

#include <cstdint>
#include <string>

// The memo file of the selected table. A record holds only the number of its memo's first block: 0 for none, negative
// for a binary memo in a dBASE III file. Failures are recorded; a routine that returns a block number then returns 0.

namespace dbengine {

/// Fills `MemoHooks`. Called at start-up, after `InitWorkAreas`.
void MemoInit();

/// The level of the selected table when it has a memo file, else the level of new tables.
int GetMemoType();

/// Creates an empty memo file at the level of new tables.
void CreateMemofile(const std::string& name);

/// Opens the memo file beside the table file `tableName`.
void OpenMemo(const std::string& tableName);
void CloseMemofile();

/// False, after error 215 or 1019 in the name of `routine`, unless the selected table has a memo file open.
bool MemoFieldCheck(const std::string& routine);

/// Stores `text` without its trailing blanks as a new memo; 0 when nothing is left of it.
std::int32_t AddMemo(const std::string& text);

enum class CopyMemoMode {
    ToEnd,
    /// Over the same block of the target when the memo there has room for it; else to the end.
    SameBlock,
};

/// Copies a memo of the table in `sourceArea`, byte for byte, and returns its number in the selected table.
std::int32_t CopyMemo(int sourceArea, std::int32_t block, CopyMemoMode mode = CopyMemoMode::ToEnd);

/// Rewrites the memo file with only the memos that records refer to. Error 225 unless the table is exclusive.
void PackMemofile();

/// An estimate of the share of the memo file that is in use, from 0 to 1.
double ActiveMemos();

}  // namespace dbengine
