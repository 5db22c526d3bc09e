#pragma once

#include <string>
#include <utility>

#include "dbengine/base/failure.h"

namespace dbengine {

/// `SetError`, but it interrupts the caller also while checking is off, by throwing `EVarkelError`.
void IndexError(int code, const std::string& detail);

/// Runs `work`, and hands a `Failure` that it throws to `IndexError`. True when there was none.
template <class Work>
bool raisingFailure(Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const Failure& failure) {
        IndexError(failure.code(), failure.what());
        return false;
    }
}

}  // namespace dbengine
