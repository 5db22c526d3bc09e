#pragma once

#include "dbengine/base/failure.h"

namespace dbengine {

/// Runs `tidy` after `command`, also when that throws, and leaves the error that `command` recorded.
template <class Command, class Tidy>
void withFinally(const Command& command, const Tidy& tidy) {
    try {
        command();
    } catch (...) {
        keepingError(tidy);
        throw;
    }
    keepingError(tidy);
}

}  // namespace dbengine
