#include "common/start_program.h"

#include <QString>

#include "platform/os/desktop.h"
#include "platform/os/process.h"

namespace common {

bool IsWindowOfProgram(const os::TopLevelWindow& window, const std::string& title) {
    return !window.ofThisProgram &&
           QString::fromStdString(window.caption).startsWith(QString::fromStdString(title), Qt::CaseInsensitive);
}

void StartOrActivateProgram(const os::Path& program, const std::vector<std::string>& arguments,
                            const std::string& title, const char* failure) {
    if (os::desktop().activateWindow(
            [&](const os::TopLevelWindow& window) { return IsWindowOfProgram(window, title); }))
        return;
    if (!os::startProcess(program, arguments)) throw std::runtime_error(failure);
}

}  // namespace common
