#include "updater/flow/process_control.h"

#include <thread>

#include "platform/os/process.h"

namespace updater {

int FindProcessIdByPath(const os::Path& program) {
    const auto ids = os::processesRunning(program);
    return !ids ? 0 : ids->empty() ? -1 : ids->front();
}

void KillProcessByPath(const os::Path& program) {
    // One that only bears the program's name is left alone.
    if (const int id = FindProcessIdByPath(program); os::runs(id, program)) os::killProcess(id);
}

TTerminateThread::TTerminateThread() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(4000));
        std::_Exit(0);
    }).detach();
}

}  // namespace updater
