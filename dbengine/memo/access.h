#pragma once

#include "dbengine/area/area.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/memo/memo.h"
#include "dbengine/memo/memo_file.h"

// What the commands of this folder share.

namespace dbengine {

/// The selected table's memo file; null after `MemoFieldCheck` has failed.
inline MemoFile* requireMemoFile(const std::string& routine) {
    return MemoFieldCheck(routine) ? currentArea()->MemoInfo.get() : nullptr;
}

/// Records an error, but first lets the other users in.
inline void MemoError(MemoFile& memos, int code, const std::string& detail) {
    memos.UnlockMemo();
    SetError(code, detail);
}

/// Runs `work`, and gives what it throws to `MemoError`. A failed file call is recorded with `detail`, under `code`
/// or, when that is 0, under the system's. True when nothing was thrown.
template <class Work>
bool tryMemo(MemoFile& memos, int code, const std::string& detail, Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const Failure& failure) {
        MemoError(memos, failure.code(), failure.what());
    } catch (const os::FileError& error) {
        MemoError(memos, code != 0 ? code : error.code(), detail);
    }
    return false;
}

/// How an error text names the current record.
inline std::string recordText() { return " Record # " + std::to_string(currentArea()->CurRecNo); }

inline bool diskHasRoom(const MemoFile& memos, std::uint64_t bytes) {
    return bytes / 1024 < static_cast<std::uint64_t>(DiskFreeKB(SplitPath(memos.name()).directory));
}

}  // namespace dbengine
