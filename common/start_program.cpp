#include "common/start_program.h"

#include "platform/os/desktop.h"
#include "platform/os/process.h"

namespace common {

void StartOrActivateProgram(const os::Path& program, const std::vector<std::string>& arguments,
                            const std::string& title, const char* failure) {
    if (os::desktop().activateWindow(title)) return;
    if (!os::startProcess(program, arguments)) throw std::runtime_error(failure);
}

}  // namespace common
