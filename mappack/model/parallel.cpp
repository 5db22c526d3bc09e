#include "mappack/model/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "mappack/model/error.h"

namespace mappack {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kQuietTime = 200ms;
constexpr auto kReportInterval = 50ms;

/// One call of `parallelFor`. Every slice is taken and counted, even after a failure, so the caller knows when no
/// thread can touch `body` any more.
class Job {
public:
    using Body = std::function<void(std::size_t, std::size_t)>;

    Job(std::size_t count, std::size_t grain, const Body& body)
        : count_(count), grain_(grain), slices_(sliceCount(count, grain)), body_(body) {}

    bool hasWork() const { return next_ < slices_; }
    std::size_t position() const { return std::min(count_, done_ * grain_); }

    /// False if no slice was left.
    bool runSlice() {
        const std::size_t slice = next_++;
        if (slice >= slices_) return false;
        guarded([&] { body_(slice * grain_, std::min(count_, (slice + 1) * grain_)); });
        if (++done_ == slices_) {
            const std::lock_guard lock(mutex_);
            finished_.notify_all();
        }
        return true;
    }

    /// Runs `action` unless the job has failed, and keeps the first exception.
    template <typename Action>
    void guarded(Action&& action) {
        if (failed_) return;
        try {
            action();
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failed_.exchange(true)) failure_ = std::current_exception();
        }
    }

    bool waitUntilDone(Clock::duration patience) {
        std::unique_lock lock(mutex_);
        return finished_.wait_for(lock, patience, [&] { return done_ == slices_; });
    }

    void rethrowFailure() {
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    const std::size_t count_;
    const std::size_t grain_;
    const std::size_t slices_;
    const Body& body_;
    std::atomic<std::size_t> next_ = 0;
    std::atomic<std::size_t> done_ = 0;
    std::atomic<bool> failed_ = false;
    std::exception_ptr failure_;
    std::mutex mutex_;
    std::condition_variable finished_;
};

class WorkerPool {
public:
    WorkerPool() {
        for (unsigned i = 1; i < workerCount(); ++i)
            threads_.emplace_back([this](std::stop_token stop) { work(stop); });
    }

    void offer(std::shared_ptr<Job> job) {
        {
            const std::lock_guard lock(mutex_);
            dropExhaustedJobs();
            jobs_.push_back(std::move(job));
        }
        offered_.notify_all();
    }

private:
    void dropExhaustedJobs() {
        std::erase_if(jobs_, [](const auto& job) { return !job->hasWork(); });
    }

    void work(std::stop_token stop) {
        std::unique_lock lock(mutex_);
        while (offered_.wait(lock, stop, [&] { return !jobs_.empty(); })) {
            const std::shared_ptr<Job> job = jobs_.back();
            lock.unlock();
            while (job->runSlice()) {
            }
            lock.lock();
            dropExhaustedJobs();
        }
    }

    std::mutex mutex_;
    std::condition_variable_any offered_;
    std::vector<std::shared_ptr<Job>> jobs_;
    std::vector<std::jthread> threads_;
};

}  // namespace

ProgressMeter::ProgressMeter(Progress progress, std::int64_t end)
    : progress_(std::move(progress)), end_(end), due_(Clock::now() + kQuietTime) {}

ProgressMeter::~ProgressMeter() {
    if (fired_) progress_(0, 0);
}

void ProgressMeter::report(std::int64_t position) {
    if (!progress_ || end_ <= 0 || Clock::now() < due_) return;
    fired_ = true;
    if (!progress_(position, end_)) throw Aborted();
    due_ = Clock::now() + kReportInterval;
}

unsigned workerCount() {
    static const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    return count;
}

void parallelFor(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& body,
                 const Progress& progress) {
    grain = std::max<std::size_t>(grain, 1);
    if (count <= grain) {
        if (count > 0) body(0, count);
        return;
    }
    static WorkerPool pool;
    const auto job = std::make_shared<Job>(count, grain, body);
    ProgressMeter meter(progress, static_cast<std::int64_t>(count));
    const auto report = [&] { job->guarded([&] { meter.report(static_cast<std::int64_t>(job->position())); }); };

    pool.offer(job);
    while (job->runSlice()) report();
    while (!job->waitUntilDone(kReportInterval)) report();
    job->rethrowFailure();
}

}  // namespace mappack
