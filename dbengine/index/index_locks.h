#pragma once

#include "dbengine/area/index_lock.h"
#include "dbengine/index/semaphore.h"

// The semaphore of the selected area's index. Failures go through `IndexError`.

namespace dbengine {

/// Does nothing for a table that was opened exclusively or, except for logging in, for an area that isn't logged in.
void HandleSemafore(SemaphoreAction action);

/// True registers the area as a reader, or makes it the one writer; false takes that back. Requests nest.
void SetReadSemaphoreProc(bool on);
void SetLockSemaphoreProc(bool on);

/// Runs `work` as a registered reader. A `Failure` that it throws passes after the reader has left.
template <class Work>
void asIndexReader(Work&& work) {
    const IndexLock reading(SetReadSemaphoreProc, true);
    work();
}

}  // namespace dbengine
