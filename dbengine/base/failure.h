#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "dbengine/base/error.h"
#include "platform/os/file_error.h"

namespace dbengine {

/// An engine error on its way up to the command that records it.
///
/// `SetError` may end the program, so work that has something to undo (a lock, a staged file) throws this instead,
/// and `recordingFailure` calls `SetError` once the stack has unwound.
class Failure : public std::runtime_error {
public:
    Failure(int code, const std::string& detail) : std::runtime_error(detail), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

/// The error that a command has just recorded, taken up again to be thrown.
inline Failure recordedFailure() { return {errorState.DbfError, TakeErrorDetail()}; }

/// Runs `work`, and records a `Failure` that it throws. True when there was none.
template <class Work>
bool recordingFailure(Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const Failure& failure) {
        SetError(failure.code(), failure.what());
        return false;
    }
}

/// Runs `work`, and turns a failed file call into a `Failure` with the system's code and `detail`: a text, or
/// a function that makes one only when it is needed.
template <class Detail, class Work>
decltype(auto) failingWith(const Detail& detail, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const os::FileError& error) {
        if constexpr (std::is_invocable_v<Detail>) {
            throw Failure(error.code(), detail());
        } else {
            throw Failure(error.code(), detail);
        }
    }
}

/// Both at once: records a failed file call under `detail`, and a `Failure` under its own.
template <class Work>
bool recordingFailure(const std::string& detail, Work&& work) {
    return recordingFailure([&] { failingWith(detail, std::forward<Work>(work)); });
}

/// Runs `work`; returns 0, or the code of the file call that failed.
template <class Work>
int codeOf(Work&& work) {
    try {
        std::forward<Work>(work)();
        return 0;
    } catch (const os::FileError& error) {
        return error.code();
    }
}

/// Runs commands that tidy up after other work, without letting them clear or replace an error that it left.
template <class Work>
void keepingError(Work&& work) {
    const ErrorState before = errorState;
    std::forward<Work>(work)();
    if (before.DbfError == 0) return;
    errorState.DbfError = before.DbfError;
    errorState.DbfErrorText = before.DbfErrorText;
    errorState.pendingCode = before.pendingCode;
}

}  // namespace dbengine
