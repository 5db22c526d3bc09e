#pragma once

#include <QString>

#include "platform/os/path.h"

namespace common {

enum class VersionKey {
    Comments,
    CompanyName,
    FileDescription,
    FileVersion,
    InternalName,
    LegalCopyright,
    LegalTrademarks,
    OriginalFilename,
    PrivateBuild,
    ProductName,
    ProductVersion,
    SpecialBuild
};

/// One string of a program file's version section, with no NUL character in it. Empty when the file has no such section
/// or the section no such key. Throws when the section lacks its translation table.
QString GetFileVersionString(const os::Path& program, VersionKey key);

/// The same for the running program.
QString GetExeVersionString(VersionKey key);

}  // namespace common
