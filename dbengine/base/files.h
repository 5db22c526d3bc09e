#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/file.h"

// Whole-file commands. Names are found in any case. Failures go to `SetError` unless a result tells them.

namespace dbengine {

bool FileExistsDb(const std::string& name);
using os::sameFile;
/// The path of an existing file, else empty.
std::string ShortPath(const std::string& name);

/// Keeps others out of a file that is about to be replaced; closed when there is no such file. Throws `os::FileError`
/// when someone has it open.
os::File claimIfPresent(const std::string& name);

/// The modification time in seconds since 1970; 0, with the code in `fileIoStatus`, when it can't be had.
std::int64_t FileDateOf(const os::File& file);
bool FileDatedToday(const std::string& name);

/// Copies contents and date. A failure leaves an existing target as it was.
void CopyFile(const std::string& source, const std::string& target);
/// Deletes a file that nobody has open. Returns the error code and records nothing.
int EraseFile(const std::string& name);
/// Deletes one file, or all that match a mask with * and ?.
void EraseFiles(const std::string& mask);
/// Moves a file, also to another file system. An existing target is an error.
void RenameFileDb(const std::string& from, const std::string& to);
/// Creates an empty temporary file, which the caller deletes. Empty on failure.
std::string UniqueFilename();

/// Free space where `path` lies (empty: the current folder), at most the largest 32-bit number.
int DiskFreeKB(const std::string& path);
/// The same by drive number: 0 is the current one, 1 is A.
int DriveFreeKB(int drive);

void FlushFile(os::File& file);

/// A search of one folder for the files that match a mask.
struct SearchRec {
    /// The current match, without its folder.
    std::string name;
    std::vector<std::string> remaining;
};

/// Both return 0 with a match in `search.name`, else the error code, which `fileIoStatus` keeps too.
int DosFindFirst(const std::string& mask, SearchRec& search);
int DosFindNext(SearchRec& search);
void DosFindClose(SearchRec& search);

}  // namespace dbengine
