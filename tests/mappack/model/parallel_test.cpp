#include "mappack/model/parallel.h"

#include <thread>

#include "mappack/model/error.h"

namespace mappack {
namespace {

TEST(ParallelFor, NestedRunsCoverEveryItemOnce) {
    std::vector<std::atomic<int>> visits(40 * 1001);
    parallelFor(40, 1, [&](std::size_t outer, std::size_t) {
        parallelFor(1001, 10, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) ++visits[outer * 1001 + i];
        });
    });
    EXPECT_TRUE(std::ranges::all_of(visits, [](const auto& count) { return count == 1; }));
}

TEST(ParallelFor, PassesOnAFailure) {
    const auto failing = [](std::size_t begin, std::size_t) {
        if (begin == 500) throw Error("item 500");
    };
    EXPECT_THAT([&] { parallelFor(1000, 1, failing); }, testing::ThrowsMessage<Error>("item 500"));
}

TEST(ParallelFor, ReportsLateOnTheCallersThreadAndCanBeAborted) {
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::now();
    const auto caller = std::this_thread::get_id();
    std::vector<std::int64_t> ends;
    const Progress abort = [&](std::int64_t, std::int64_t end) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
        ends.push_back(end);
        return false;
    };
    const auto slow = [](std::size_t, std::size_t) { std::this_thread::sleep_for(5ms); };
    EXPECT_THROW(parallelFor(1'000'000, 1, slow, abort), Aborted);
    EXPECT_THAT(ends, testing::ElementsAre(1'000'000, 0));
}

}  // namespace
}  // namespace mappack
