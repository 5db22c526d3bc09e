#pragma once

#include "platform/os/path.h"

namespace updater {

/// The first process that runs that very file: -1 when there is none, 0 when the process list can't be read. Another
/// user's process that bears its name counts, as its file can't be seen.
int FindProcessIdByPath(const os::Path& program);

/// Ends that process. Failure is silent.
void KillProcessByPath(const os::Path& program);

/// Ends this process four seconds from now, with no shut-down steps.
struct TTerminateThread {
    TTerminateThread();
};

}  // namespace updater
