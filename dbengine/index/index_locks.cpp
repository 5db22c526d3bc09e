#include "dbengine/index/index_locks.h"

#include "dbengine/index/area_index.h"
#include "dbengine/index/index_error.h"

namespace dbengine {
namespace {

/// A program that dies while it changes an exclusive table leaves the mark for the next one.
void markExclusiveWriter(const TDbfArea& area, AreaIndex& index) {
    if (index.semaphore || !area.ExclusiveUse || area.ReopenedExclusive || index.exclusiveMark) return;
    if (raisingFailure([&] { IndexSemaphore::markForRebuild(SemaphoreFileName(area.FileName)); }))
        index.exclusiveMark = true;
}

void request(bool on, int AreaIndex::*counter, SemaphoreAction take, SemaphoreAction release, const char* routine) {
    const TDbfArea* area = currentArea();
    if (!area || !area->MdxFileVar) return;
    const std::shared_ptr<AreaIndex> index = area->MdxFileVar;
    int& requests = *index.*counter;
    if (on) {
        if (requests == 0) HandleSemafore(take);
        if (requests == 0 && take == SemaphoreAction::Lock) markExclusiveWriter(*area, *index);
        if (requests == 0 && !index->semaphore && !area->ExclusiveUse) index->presumeChange = true;
        ++requests;
    } else if (requests == 0) {
        IndexError(errInternal, std::string("Non-symmetrical Lock-Unlock [") + routine + "]");
    } else if (--requests == 0) {
        HandleSemafore(release);
    }
}

void logIn(const TDbfArea& area, std::optional<IndexSemaphore>& semaphore) {
    // A table that is exclusive only while it is packed or indexed will be shared again with this index open.
    const bool shared = !area.ExclusiveUse || area.ReopenedExclusive;
    if (semaphore || !shared || !workAreas.NetworkMode) return;
    if (SelectedArea() == scratchArea)
        throw Failure(errInternal, "Work area [" + std::to_string(scratchArea) + "] out of range. [HandleSemafore]");
    IndexSemaphore joined(SemaphoreFileName(area.FileName));
    joined.perform(SemaphoreAction::LogIn);
    semaphore = std::move(joined);
}

}  // namespace

void HandleSemafore(SemaphoreAction action) {
    const TDbfArea* area = currentArea();
    if (!area || !area->MdxFileVar) return;
    std::optional<IndexSemaphore>& semaphore = area->MdxFileVar->semaphore;
    if (!semaphore && action != SemaphoreAction::LogIn) return;
    raisingFailure([&] {
        if (action == SemaphoreAction::LogIn) return logIn(*area, semaphore);
        if (action == SemaphoreAction::LogOut) return std::exchange(semaphore, std::nullopt)->perform(action);
        semaphore->perform(action);
    });
}

void SetReadSemaphoreProc(bool on) {
    request(on, &AreaIndex::readRequests, SemaphoreAction::IncRead, SemaphoreAction::DecRead, "SetReadSemaphoreProc");
}

void SetLockSemaphoreProc(bool on) {
    request(on, &AreaIndex::lockRequests, SemaphoreAction::Lock, SemaphoreAction::Unlock, "SetLockSemaphoreProc");
}

}  // namespace dbengine
