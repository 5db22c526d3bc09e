#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace dbtool {

/// Hears how many of `total` records are done. It may be empty.
using RecordProgress = std::function<void(std::int32_t done, std::int32_t total)>;

/// Passes on the first and the last of a loop's steps, and a few a second in between.
class PacedProgress {
public:
    PacedProgress(RecordProgress report, std::int32_t total) : report_(std::move(report)), total_(total) {}

    void step() {
        const bool last = ++done_ == total_;
        if (!report_ || (!last && (done_ % stepsPerClockReading != 1 || Clock::now() < due_))) return;
        report_(done_, total_);
        due_ = Clock::now() + std::chrono::milliseconds(200);
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int stepsPerClockReading = 64;

    RecordProgress report_;
    std::int32_t total_;
    std::int32_t done_ = 0;
    Clock::time_point due_;
};

}  // namespace dbtool
