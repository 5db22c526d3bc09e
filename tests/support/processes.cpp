#include "tests/support/processes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <thread>
#include <utility>

namespace test {

Outcome run(const std::vector<std::string>& command) {
    std::string line = "exec 2>&1";
    for (const std::string& word : command) {
        line += " '";
        for (const char c : word) line += c == '\'' ? "'\\''" : std::string(1, c);
        line += "'";
    }
    FILE* pipe = popen(line.c_str(), "re");
    if (!pipe) return {-1, "cannot start a shell"};
    std::string output;
    char buffer[4096];
    while (const size_t count = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string outputOf(const std::vector<std::string>& command) {
    const Outcome outcome = run(command);
    EXPECT_EQ(outcome.status, 0) << command.front() << ": " << outcome.output;
    return outcome.output;
}

std::string python(const std::string& script, const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"/usr/bin/python3", "-c", script};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return outputOf(command);
}

Child::Child(const std::function<int()>& body) : id_(fork()) {
    if (id_ != 0) return;
    try {
        _exit(body());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "child: %s\n", error.what());
        _exit(99);
    }
}

int Child::wait() {
    int status = 0;
    if (id_ <= 0 || waitpid(std::exchange(id_, 0), &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Child::kill() {
    if (id_ > 0) ::kill(id_, SIGKILL);
    wait();
}

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void writeUtf8Places(const std::string& shapefile, int width) {
    python(R"(
import sys
from osgeo import ogr
source = ogr.GetDriverByName('ESRI Shapefile').CreateDataSource(sys.argv[1])
layer = source.CreateLayer('places', geom_type=ogr.wkbPoint, options=['ENCODING=UTF-8'])
field = ogr.FieldDefn('NAME', ogr.OFTString)
field.SetWidth(int(sys.argv[2]))
layer.CreateField(field)
for name in ['Cataño', 'Cañóvanas']:
    feature = ogr.Feature(layer.GetLayerDefn())
    feature.SetField('NAME', name)
    feature.SetGeometry(ogr.CreateGeometryFromWkt('POINT (0 0)'))
    layer.CreateFeature(feature)
)",
           {shapefile, std::to_string(width)});
}

}  // namespace test
