#pragma once

#include <functional>
#include <stdexcept>

#include "platform/os/path.h"

namespace os {

/// The numbers by which the dBASE engine and its users know file errors.
enum FileErrorCode : int {
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    NotSameDevice = 17,
    GeneralFailure = 31,
    SharingViolation = 32,
    LockViolation = 33,
    FileExists = 80,
    ReadPastEnd = 100,
    DiskFull = 101,
};

enum class FileCall { Open, Read, Write, Resize, Sync, Rename, Remove };

/// A failed file call. Its text names the file and the reason, and is fit for the user.
class FileError : public std::runtime_error {
public:
    FileError(FileCall call, const Path& path, FileErrorCode code, const std::string& reason);
    FileError(FileCall call, const Path& path, int errnoValue);

    FileErrorCode code() const { return code_; }

private:
    FileErrorCode code_;
};

/// The seam for tests: asked before every file call, from any thread; a result other than 0 is the `errno` with which
/// that call fails. Set it only while no file call is running; an empty function removes it.
using FaultInjector = std::function<int(FileCall, const Path&)>;
void setFaultInjector(FaultInjector injector);

/// Runs a system call (-1 and `errno` on failure) behind the seam, again when interrupted. Throws FileError.
long fileCall(FileCall call, const Path& path, const std::function<long()>& systemCall);

}  // namespace os
