#include "dbengine/base/files.h"

#include <algorithm>
#include <limits>

#include "dbengine/base/calendar.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/file_mode.h"
#include "dbengine/base/memory.h"
#include "dbengine/base/paths.h"
#include "platform/os/replace.h"

namespace dbengine {
namespace {

constexpr std::size_t copyBufferSize = 65520;
constexpr int noMoreFiles = 18;

std::int64_t stampOf(const os::Path& path) { return std::chrono::system_clock::to_time_t(os::modificationTime(path)); }

/// Copies contents and date. A failed read is a `Failure` with `readDetail`; a failed write, the file's own exception.
void copyContents(const os::File& source, const std::string& target, const std::string& readDetail) {
    const os::File claim = claimIfPresent(target);
    MemBlock buffer;
    GetMemBlock(buffer, copyBufferSize);
    os::replaceFileWith(target, [&](const os::Path& staged) {
        os::File copy = os::File::create(staged);
        const auto readAt = [&](std::uint64_t offset) {
            return failingWith(readDetail, [&] { return source.readAt(offset, {buffer.get(), copyBufferSize}); });
        };
        for (std::uint64_t offset = 0;;) {
            const std::size_t count = readAt(offset);
            if (count == 0) break;
            copy.writeAt(offset, {buffer.get(), count});
            offset += count;
        }
        std::error_code error;
        if (const auto date = last_write_time(source.path(), error); !error) last_write_time(staged, date, error);
    });
}

void moveFile(const os::Path& from, const os::Path& to, const std::string& detail) {
    if (os::findFile(to) && !os::sameFile(from, to)) throw Failure(os::FileExists, detail);
    const int code = codeOf([&] { os::renameFile(from, to); });
    if (code == 0) return;
    if (code != os::NotSameDevice) throw Failure(code, detail);
    copyContents(os::File::open(from), to, detail);
    os::removeFile(from);
}

}  // namespace

bool FileExistsDb(const std::string& name) {
    std::error_code error;
    return is_regular_file(os::resolve(name), error);
}

std::string ShortPath(const std::string& name) { return os::findFile(name).value_or(os::Path()); }

os::File claimIfPresent(const std::string& name) {
    return FileExistsDb(name) ? openInMode(name, modeExclusiveRead) : os::File();
}

std::int64_t FileDateOf(const os::File& file) {
    std::int64_t stamp = 0;
    errorState.fileIoStatus = codeOf([&] { stamp = stampOf(file.path()); });
    return stamp;
}

bool FileDatedToday(const std::string& name) {
    std::int64_t stamp = 0;
    return codeOf([&] { stamp = FileDateOf(os::File::open(name)); }) == 0 && FileDateParts(stamp).date == today();
}

void CopyFile(const std::string& source, const std::string& target) {
    clearError();
    const std::string routine = " [CopyFile(" + source + "," + target + ")]";
    if (sameFile(source, target) || FExpand(source) == FExpand(target)) {
        return SetError(errInvalidParameter, "File cannot be copied onto itself." + routine);
    }
    const std::string readDetail = "Error reading " + source + routine;
    recordingFailure("Error writing " + target + routine, [&] {
        const os::File file =
            failingWith(readDetail, [&] { return openInMode(source, effectiveMode(modeSharedRead)); });
        copyContents(file, target, readDetail);
    });
}

int EraseFile(const std::string& name) {
    return codeOf([&] { os::removeFile(openInMode(name, modeExclusiveRead).path()); });
}

void EraseFiles(const std::string& mask) {
    clearError();
    if (mask.find_first_of("*?") == std::string::npos || FileExistsDb(mask)) {
        if (const int code = EraseFile(mask)) SetError(code, "Error erasing " + mask);
        return;
    }
    const std::string folder = SplitPath(mask).directory;
    SearchRec search;
    errorState.DbfError = DosFindFirst(mask, search);
    int failures = 0;
    for (int status = errorState.DbfError; status == 0; status = DosFindNext(search)) {
        if (EraseFile(folder + search.name) != 0) ++failures;
    }
    DosFindClose(search);
    if (failures > 0) SetError(errAccessDenied, "Could not erase " + std::to_string(failures) + " files like " + mask);
}

void RenameFileDb(const std::string& from, const std::string& to) {
    clearError();
    const std::string detail = "Error renaming " + from + " to " + to;
    const PathParts target = SplitPath(to);
    recordingFailure(detail, [&] {
        moveFile(os::resolve(from), os::resolve(target.directory) / (target.name + target.extension), detail);
    });
}

std::string UniqueFilename() {
    const os::Path path = os::temporaryFolder() / ("VKR" + os::randomName() + ".tmp");
    const bool created = recordingFailure("Error requesting unique file name [UniqueFilename]",
                                          [&] { os::File::createNew(path, os::Share::Exclusive, 0600); });
    return created ? path.string() : std::string();
}

int DiskFreeKB(const std::string& path) {
    std::uint64_t kilobytes = std::numeric_limits<std::int32_t>::max();
    codeOf([&] { kilobytes = std::min(kilobytes, os::freeDiskSpace(path) / 1024); });
    return static_cast<int>(kilobytes);
}

int DriveFreeKB(int drive) { return DiskFreeKB(drive == 0 ? "" : static_cast<char>(drive + 64) + std::string(":\\")); }

void FlushFile(os::File& file) {
    recordingFailure("Unable to flush file [FlushFile]", [&] { file.sync(); });
}

int DosFindFirst(const std::string& mask, SearchRec& search) {
    DosFindClose(search);
    for (const os::Path& file : os::listFiles(SplitPath(mask).directory, JustFileName(mask))) {
        search.remaining.push_back(file.filename());
    }
    if (search.remaining.empty()) return errorState.fileIoStatus = errFileNotFound;
    std::ranges::reverse(search.remaining);
    return DosFindNext(search);
}

int DosFindNext(SearchRec& search) {
    if (search.remaining.empty()) return errorState.fileIoStatus = noMoreFiles;
    search.name = std::move(search.remaining.back());
    search.remaining.pop_back();
    return errorState.fileIoStatus = 0;
}

void DosFindClose(SearchRec& search) { search = {}; }

}  // namespace dbengine
