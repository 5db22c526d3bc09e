// fuzz CORPUS [libFuzzer options]: fuzzes the target that the folder CORPUS is named after. See docs/development.md.

#include <iostream>

#include "platform/os/file.h"
#include "tests/fuzz/targets/targets.h"

namespace {
fuzz::Target target;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const os::Path corpus = *argc > 1 ? (*argv)[1] : "";
    for (const fuzz::Target& candidate : fuzz::allTargets())
        if (corpus.filename().native().starts_with(candidate.name)) target = candidate;
    if (!target.run) {
        std::cerr << "The first argument must be a folder, or one input, whose name starts with that of a target.\n";
        std::exit(2);
    }
    if (is_regular_file(corpus)) return 0;
    os::createFolders(corpus);
    for (int n = 0; const std::string& seed : target.seeds())
        os::writeFile(corpus / ("seed" + std::to_string(++n)), seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    target.run({data, size});
    return 0;
}
