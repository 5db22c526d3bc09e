#include <gtest/gtest.h>

#include "tests/fuzz/targets/targets.h"
#include "tests/support/folders.h"

namespace fuzz {
namespace {

using Replay = testing::TestWithParam<Target>;

/// The files beside this one are inputs that once crashed or hung, each named after its target.
TEST_P(Replay, SurvivesItsSeedsTheirBeginningsAndWhatOnceBrokeIt) {
    const Target& target = GetParam();
    for (const std::string& seed : target.seeds()) {
        ASSERT_FALSE(seed.empty());
        for (size_t eighths = 1; eighths <= 8; ++eighths)
            EXPECT_NO_THROW(target.run(seed.substr(0, seed.size() * eighths / 8)));
    }
    for (const os::Path& input :
         os::listFiles(test::sourceFolder() / "tests/fuzz/regressions", std::string(target.name) + "-*"))
        EXPECT_NO_THROW(target.run(os::readFile(input))) << input;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, testing::ValuesIn(allTargets()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace fuzz
