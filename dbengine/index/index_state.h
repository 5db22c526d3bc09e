#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace dbengine {

/// What the index code keeps for the whole process. `IndexInit` puts it at its start values.
struct IndexState {
    /// The result of the last search or step.
    bool found = false;

    std::function<void()> progressStep;
    int progressStepCount = 0;

    /// Bytes in which a build sorts; beyond them it uses a temporary file.
    std::size_t sortMemory = std::size_t{112} << 20;

    /// How long a writer waits for the readers to leave, and how often anyone tries for a lock, 10 ms apart.
    std::chrono::seconds writerWaitLimit{100};
    int lockAttempts = 1001;
};

inline IndexState indexState;

}  // namespace dbengine
