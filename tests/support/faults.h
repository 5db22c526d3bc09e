#pragma once

#include <atomic>
#include <cerrno>
#include <set>

#include "platform/os/file_error.h"

namespace test {

/// While it lives, the Nth file call of the given kinds fails.
class FileFault {
public:
    enum Duration {
        Once,
        FromThenOn,  ///< As with a disk that stays full, or a program that has died.
    };

    static inline const std::set<os::FileCall> writes = {os::FileCall::Write, os::FileCall::Resize};
    static inline const std::set<os::FileCall> changes = {os::FileCall::Write, os::FileCall::Resize, os::FileCall::Sync,
                                                          os::FileCall::Rename, os::FileCall::Remove};

    /// `nth` counts from 1.
    explicit FileFault(int nth, Duration duration = Once, const std::set<os::FileCall>& kinds = changes,
                       int errnoValue = ENOSPC)
        : nth_(nth) {
        os::setFaultInjector([=, this](os::FileCall call, const os::Path&) {
            if (!kinds.contains(call)) return 0;
            const int count = ++calls_;
            return count == nth || (count > nth && duration == FromThenOn) ? errnoValue : 0;
        });
    }
    ~FileFault() { os::setFaultInjector({}); }

    /// False when fewer than N calls were made: the sign to end a loop over N.
    bool struck() const { return calls_ >= nth_; }

private:
    int nth_;
    std::atomic<int> calls_ = 0;
};

}  // namespace test
