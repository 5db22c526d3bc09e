#include "dbengine/base/numbers.h"
#include "dbengine/index/commands.h"
#include "dbengine/index/index_locks.h"
#include "dbengine/index/index_state.h"
#include "dbengine/index/key_update.h"
#include "dbengine/index/open_index.h"
#include "dbengine/index/tag_navigation.h"

namespace dbengine {
namespace {

constexpr int recordNumberWidth = 10;

template <void (*work)(AreaIndex&)>
void recorded() {
    if (AreaIndex* index = openIndex()) recordingFailure([&] { work(*index); });
}

/// The record that `move` leads to, or 0 after a recorded error.
template <std::int32_t (*move)(AreaIndex&)>
std::int32_t guardedMove() {
    std::int32_t record = 0;
    try {
        if (AreaIndex* index = requireIndex("_FindFirst/LastRec")) recordingFailure([&] { record = move(*index); });
    } catch (const EVarkelError&) {
        return 0;
    }
    return record;
}

void syncControlling(AreaIndex& index) { SyncIndex(index, Tags::Controlling); }

void rememberControllingKey(AreaIndex& index) {
    if (!index.naturalOrder) RefreshKeys(index, Tags::Controlling);
}

template <bool TDbfTable::*ofArea, bool TTagControl::*ofTag>
bool atLimit() {
    const AreaIndex& index = *openIndex();
    return index.naturalOrder ? currentArea()->*ofArea : index.controlling().*ofTag;
}

TTagControl* tagInSlot(int slot) { return openIndex() ? openIndex()->tagInSlot(slot) : nullptr; }

KeyTextSource keyTextOfTag(int slot) {
    if (!tagInSlot(slot)) return {};
    return [slot] { return tagInSlot(slot) ? tagInSlot(slot)->keys.keyText() : std::string(); };
}

KeyTextSource keyTextOfOrder() {
    if (!openIndex() || !openIndex()->naturalOrder) return keyTextOfTag(1);
    return [] { return "Rec:" + IntToStrW(currentArea() ? currentArea()->CurRecNo : 0, recordNumberWidth); };
}

}  // namespace

void IndexInit() {
    const bool linkedBefore = IndexHooks.IndexLinked;
    indexState = {};
    IndexHooks = {
        .IndexActive = [] { return openIndex() != nullptr; },
        .IndexSync = recorded<syncControlling>,
        .IndexNext = guardedMove<_FindNextRec>,
        .IndexPrior = guardedMove<_FindPriorRec>,
        .IndexFirst = guardedMove<_FindFirstRec>,
        .IndexLast = guardedMove<_FindLastRec>,
        .IndexEof = atLimit<&TDbfTable::AtEof, &TTagControl::eof>,
        .IndexBof = atLimit<&TDbfTable::AtBof, &TTagControl::bof>,
        .IndexAddKeys = recorded<AppendNewKey>,
        .IndexRememberKey = recorded<rememberControllingKey>,
        .IndexRememberAllKeys = recorded<rememberAllKeys>,
        .IndexUpdateKeys = recorded<CompareKeys>,
        .IndexSetBof = [] { openIndex()->controlling().bof = true; },
        .IndexSetEof = [] { openIndex()->controlling().eof = true; },
        .IndexFoundFlag = &indexState.found,
        .IndexStage = stageRebuiltIndex,
        .IndexReindex = reindexChangedTable,
        .IndexCloseAll = CloseAllIndexes,
        .IndexOpenProduction = [] { return SetIndexTo({}); },
        .IndexTagText = [](int slot) { return tagInSlot(slot) ? tagInSlot(slot)->tree.describe() : std::string(); },
        .IndexKeyTextOfTag = keyTextOfTag,
        .IndexKeyTextOfOrder = keyTextOfOrder,
        .IndexTagAscending = [](int slot) { return tagInSlot(slot) && !tagInSlot(slot)->tree.order().descending; },
        .IndexTagSoundex = [](int) { return false; },
        .IndexReadLock = SetReadSemaphoreProc,
        .IndexWriteLock = SetLockSemaphoreProc,
        .IndexLinked = true,
    };
    if (linkedBefore) SetError(errInternal, "ERROR: BOTH VADED4 and VKNDX units linked in. [IndexInit]");
}

}  // namespace dbengine
