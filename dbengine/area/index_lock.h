#pragma once

#include <exception>

#include "dbengine/area/hooks.h"
#include "dbengine/base/error.h"

namespace dbengine {

/// Holds the index semaphore through one of its two hooks, when an index is open.
class IndexLock {
public:
    explicit IndexLock(void (*hook)(bool), bool indexed = IndexActive()) : hook_(indexed ? hook : nullptr) {
        if (!hook_) return;
        exceptionsBefore_ = std::uncaught_exceptions();
        hook_(true);
    }
    /// Giving it back can fail; that is thrown unless another exception is already on its way.
    ~IndexLock() noexcept(false) {
        try {
            if (hook_) hook_(false);
        } catch (const EVarkelError&) {
            if (std::uncaught_exceptions() == exceptionsBefore_) throw;
        }
    }
    IndexLock(const IndexLock&) = delete;
    IndexLock& operator=(const IndexLock&) = delete;

private:
    void (*hook_)(bool);
    int exceptionsBefore_ = 0;
};

}  // namespace dbengine
