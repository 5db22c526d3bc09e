#pragma once

#include <QString>

#include "mappack/model/error.h"
#include "platform/os/ini_file.h"

// What the formats share in handling files.
namespace mappack {

inline os::Path toPath(const QString& text) { return text.toStdString(); }
inline QString toText(const os::Path& path) { return QString::fromStdString(path.native()); }

/// The absolute path of a file or folder as it is spelt on disk. Throws `Error` if there is none.
os::Path existingPath(const QString& path);

/// A path that `file` holds, which may be relative to that file and have either slash and any case, made absolute.
QString pathNamedIn(const QString& file, const QString& stored);

/// Whether the name ends with one of the extensions (".shp"), in any case.
bool hasExtension(const QString& path, std::initializer_list<QStringView> extensions);

/// A small text file in UTF-8, or in code page 1252 if it is not that. Throws for one that is missing or huge.
QString readTextFile(const os::Path& path);
os::IniFile readIniFile(const os::Path& path);

/// Throws the exception that is being handled again: `Aborted` as it is, any other as an `Error` that names the file.
[[noreturn]] void rethrowNaming(const char* verb, const QString& path);

/// Runs `action`, so that any failure reads like: Cannot `verb` "`path`": the reason.
template <typename Action>
auto namingFile(const char* verb, const QString& path, Action&& action) {
    try {
        return action();
    } catch (const std::exception&) {
        rethrowNaming(verb, path);
    }
}

}  // namespace mappack
