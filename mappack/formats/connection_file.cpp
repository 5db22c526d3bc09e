#include "mappack/formats/connection_file.h"

#include <QStringList>

#include "mappack/formats/files.h"
#include "mappack/model/error.h"
#include "platform/os/code_page.h"
#include "platform/os/replace.h"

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

void ConnectionFile::write(const os::Path& file, const QStringList& lines) {
    for (const QString& line : lines)
        if (line.contains('\n') || line.contains('\r'))
            throw Error("A layer's name can't hold a line break: " + line.simplified());
    const std::string text = ("\r\n[TatukGIS Layer]\r\n" + lines.join("\r\n") + "\r\n").toStdString();
    os::replaceFile(file, os::CodePage("CP1252").fromUtf8(text).value_or(text));
}

}  // namespace mappack
