#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace mappack {

/// The busy callback of a long call: `position` of `end` is done. Returning false makes the call throw `Aborted`.
///
/// It fires on the caller's thread, at most 20 times a second and only once the call has lasted 200 ms. If it has
/// fired, it fires a last time with `end` 0. Other threads may be reading the call's layers meanwhile, so it must not
/// let them be edited or destroyed. It must not throw. An empty one is allowed everywhere.
using Progress = std::function<bool(std::int64_t position, std::int64_t end)>;

/// Applies the timing rules of `Progress` to a loop.
class ProgressMeter {
public:
    ProgressMeter(Progress progress, std::int64_t end);
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    /// Cheap enough for every turn of a loop. Throws `Aborted`.
    void report(std::int64_t position);

private:
    Progress progress_;
    std::int64_t end_;
    std::chrono::steady_clock::time_point due_;
    bool fired_ = false;
};

/// The number of threads that `parallelFor` works with, the caller's included.
unsigned workerCount();

/// Calls `body(begin, end)` on all cores for the slices [0, grain), [grain, 2 * grain) ... of [0, count), and returns
/// when all are done; `begin / grain` numbers the slice. The first exception stops the run and reaches the caller.
/// Calls may nest.
void parallelFor(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& body,
                 const Progress& progress = {});

/// The number of slices that `parallelFor` makes.
constexpr std::size_t sliceCount(std::size_t count, std::size_t grain) { return (count + grain - 1) / grain; }

}  // namespace mappack
