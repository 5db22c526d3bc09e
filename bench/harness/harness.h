#pragma once

#include <benchmark/benchmark.h>

#include "platform/os/path.h"

/// Defines a case. Its body runs three times, each time from scratch, and times one round:
///
///     BENCH_CASE(dbf_scan) {
///         /* set-up */
///         for (auto _ : state) { /* the work */ }
///         state.SetLabel(bench::grouped(count));   // the result figure
///     }
///
/// The harness brings `main`. A case that needs an application object makes its own.
#define BENCH_CASE(name)                                           \
    static void name(benchmark::State& state);                     \
    BENCHMARK(name)->Iterations(1)->Repetitions(3)->UseRealTime(); \
    static void name(benchmark::State& state)

namespace bench {

/// A file that make-workload wrote. Only read it: a case that writes works in an os::TemporaryFolder.
os::Path workload(const std::string& name);

/// A copy of a workload file in `folder`, which a case may change. It has reached the disk, so that the case's own
/// syncs don't wait for it.
os::Path writableCopy(const std::string& name, const os::Path& folder);

/// 1234567 as "1,234,567".
std::string grouped(long long number);

}  // namespace bench
