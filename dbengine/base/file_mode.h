#pragma once

#include <string>

#include "platform/os/file.h"

namespace dbengine {

// A file mode is an access (0 read, 2 read and write) plus what others are denied (10h all, 20h writing, 40h nothing).
constexpr int modeExclusiveRead = 16;
constexpr int modeExclusiveReadWrite = 18;
constexpr int modeSharedRead = 64;
constexpr int modeSharedReadWrite = 66;
constexpr int noModeOverride = -1;

struct FileModes {
    /// Replaces the mode in which tables, memo files and indexes would be opened.
    int FileModeOverride = noModeOverride;
};

inline FileModes fileModes;

/// `mode`, unless it is overridden.
inline int effectiveMode(int mode) {
    return fileModes.FileModeOverride == noModeOverride ? mode : fileModes.FileModeOverride & 0xFF;
}

constexpr bool modeWrites(int mode) { return (mode & 0x03) != 0; }
constexpr bool modeDeniesWriters(int mode) { return (mode & 0x30) != 0; }

/// Throws `os::FileError`, whose code is the engine's error code.
inline os::File openInMode(const std::string& name, int mode) {
    const os::Share share = mode & 0x10   ? os::Share::Exclusive
                            : mode & 0x20 ? os::Share::DenyWrite
                                          : os::Share::DenyNone;
    return os::File::open(name, modeWrites(mode) ? os::Access::ReadWrite : os::Access::Read, share);
}

}  // namespace dbengine
