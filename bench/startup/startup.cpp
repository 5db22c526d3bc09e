#include <QProcess>

#include "bench/harness/harness.h"
#include "platform/os/process.h"
#include "platform/ui/application.h"
#include "qrngis/app/main_window.h"

namespace {

constexpr const char* installationVariable = "QRNGIS_BENCH_INSTALLATION";

/// What QRNGIS's `main` does, up to the moment that the map is on the screen.
[[noreturn]] void startUp(const os::Path& installation) {
    int argc = 1;
    char* argv[] = {const_cast<char*>("qrngis")};
    const ui::Application application(argc, argv, "QRNGIS");
    qrngis::TfrmMain window(installation / "qrngis");
    window.FormCreate();
    window.workspace().viewer().picture();
    window.grab();
    std::_Exit(int(window.workspace().map().layers().size()));
}

}  // namespace

// The time is that of a second process, so that loading the libraries counts.
BENCH_CASE(startup) {
    if (const char* installation = std::getenv(installationVariable)) startUp(installation);

    const os::TemporaryFolder installation;
    const os::Path built = os::programFolder() / "../bin";
    create_directory_symlink(built / "data", installation / "data");
    copy(built / "deployment.ini", installation.path());
    QProcess program;
    program.setEnvironment(QProcess::systemEnvironment()
                           << QString("%1=%2").arg(installationVariable, installation.path().c_str()));
    for (auto _ : state) {
        program.start(os::programFile().c_str(), {"."});
        program.waitForFinished();
    }
    state.SetLabel(std::to_string(program.exitCode()) + " layers");
}
