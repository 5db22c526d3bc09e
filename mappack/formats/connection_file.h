#pragma once

#include <QString>
#include <QStringList>
#include <map>

#include "platform/os/path.h"

namespace mappack {

/// A layer connection file (".ttkls", ".ttkps", ".ttkwp"): lines of Key=Value that say where a layer is.
class ConnectionFile {
public:
    /// Reads it as UTF-8, or as code page 1252 if it is not that. Throws an `Error` that names the file.
    explicit ConnectionFile(const QString& path);

    const QString& path() const { return path_; }
    /// Of the first line with that key, in any case; empty if there is none.
    QString value(const QString& key) const;
    /// The same, but an empty value throws an `Error` that names file and key.
    QString required(const QString& key) const;
    /// A required value as an absolute path. It may be relative to this file, and have either slash and any case.
    QString requiredPath(const QString& key) const;

    /// Writes the lines under the file's header, in code page 1252 where that holds them, else in UTF-8. A line break
    /// inside a line throws an `Error`; the file is replaced whole or not at all.
    static void write(const os::Path& file, const QStringList& lines);

private:
    QString path_;
    std::map<QString, QString> values_;
};

}  // namespace mappack
