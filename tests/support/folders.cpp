#include "tests/support/folders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test {
namespace fs = std::filesystem;

os::Path sourceFolder() { return SOURCE_FOLDER; }
os::Path programFolder() { return PROGRAM_FOLDER; }
os::Path sample(const std::string& name) { return sourceFolder() / "data/base" / name; }

os::Path copySample(const std::string& layer, const os::Path& folder) {
    for (const os::Path& file : os::listFiles(sample(""), layer + ".*"))
        os::writeFile(folder / file.filename(), os::readFile(file));
    return folder / (layer + ".shp");
}

std::map<std::string, std::string> snapshot(const os::Path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder)] =
                (std::ostringstream() << std::ifstream(entry.path()).rdbuf()).str();
    return files;
}

PrivateHome::PrivateHome() {
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR"}) setenv(name, folder_.path().c_str(), 1);
    for (const char* name :
         {"XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "SSH_CONNECTION", "XRDP_SESSION",
          "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        unsetenv(name);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
}

}  // namespace test
