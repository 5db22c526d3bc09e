#include "platform/os/file_error.h"

#include <cerrno>
#include <system_error>

namespace os {
namespace {

FaultInjector faultInjector;

std::string verbOf(FileCall call) {
    switch (call) {
        case FileCall::Open: return "open";
        case FileCall::Read: return "read";
        case FileCall::Rename: return "replace";
        case FileCall::Remove: return "delete";
        default: return "write";
    }
}

FileErrorCode codeOf(int errnoValue, const Path& path) {
    std::error_code ignored;
    switch (errnoValue) {
        case ENOENT:
            return !path.has_parent_path() || exists(path.parent_path(), ignored) ? FileNotFound : PathNotFound;
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG: return PathNotFound;
        case EMFILE:
        case ENFILE: return TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EBADF:
        case EISDIR: return AccessDenied;
        case EXDEV: return NotSameDevice;
        case ETXTBSY:
        case EBUSY: return SharingViolation;
        case EAGAIN:
        case ENOLCK: return LockViolation;
        case EEXIST: return FileExists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return DiskFull;
        default: return GeneralFailure;
    }
}

}  // namespace

FileError::FileError(FileCall call, const Path& path, FileErrorCode code, const std::string& reason)
    : std::runtime_error("Cannot " + verbOf(call) + " \"" + path.string() + "\": " + reason + "."), code_(code) {}

FileError::FileError(FileCall call, const Path& path, int errnoValue)
    : FileError(call, path, codeOf(errnoValue, path), std::generic_category().message(errnoValue)) {}

void setFaultInjector(FaultInjector injector) { faultInjector = std::move(injector); }

long fileCall(FileCall call, const Path& path, const std::function<long()>& systemCall) {
    if (const int injected = faultInjector ? faultInjector(call, path) : 0) throw FileError(call, path, injected);
    for (;;) {
        if (const long result = systemCall(); result >= 0) return result;
        if (errno != EINTR) throw FileError(call, path, errno);
    }
}

}  // namespace os
