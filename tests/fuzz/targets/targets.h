#pragma once

#include <string>
#include <vector>

namespace fuzz {

/// Something that parses bytes from outside. It may refuse them, but must never crash or hang.
struct Target {
    const char* name;
    void (*run)(const std::string& input);
    /// Sound inputs to start from.
    std::vector<std::string> (*seeds)();
};

std::vector<Target> engineTargets();
std::vector<Target> fileTargets();

inline std::vector<Target> allTargets() {
    std::vector<Target> all = engineTargets();
    for (const Target& target : fileTargets()) all.push_back(target);
    return all;
}

}  // namespace fuzz
