#include "bench/harness/harness.h"

#include <cstdlib>
#include <iostream>

#include "platform/os/file.h"

namespace bench {
namespace {
os::Path workloadFolder;
}

os::Path workload(const std::string& name) { return workloadFolder / name; }

os::Path writableCopy(const std::string& name, const os::Path& folder) {
    const os::Path copy = folder / name;
    std::filesystem::copy_file(workload(name), copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    os::File::open(copy, os::Access::ReadWrite).sync();
    return copy;
}

std::string grouped(long long number) {
    std::string text = std::to_string(number);
    for (int at = int(text.size()) - 3; at > (number < 0); at -= 3) text.insert(size_t(at), ",");
    return text;
}

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " WORKLOAD-FOLDER [--benchmark_filter=CASE]\n";
        return 2;
    }
    bench::workloadFolder = std::filesystem::absolute(argv[1]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::RunSpecifiedBenchmarks();
}
