#include "mappack/formats/connection_file.h"

#include <QStringList>

#include "mappack/formats/files.h"

namespace mappack {

ConnectionFile::ConnectionFile(const QString& path) : path_(toText(existingPath(path))) {
    const QString text = namingFile("open", path_, [&] { return readTextFile(toPath(path_)); });
    for (const QString& line : text.split('\n')) {
        if (line.contains('='))
            values_.emplace(line.section('=', 0, 0).trimmed().toUpper(), line.section('=', 1).trimmed());
    }
}

QString ConnectionFile::value(const QString& key) const {
    const auto found = values_.find(key.toUpper());
    return found == values_.end() ? QString() : found->second;
}

QString ConnectionFile::required(const QString& key) const {
    const QString text = value(key);
    if (text.isEmpty()) throw Error(QString("Cannot open \"%1\": It has no line \"%2=\".").arg(path_, key));
    return text;
}

QString ConnectionFile::requiredPath(const QString& key) const { return pathNamedIn(path_, required(key)); }

}  // namespace mappack
