#include "mappack/formats/files.h"

#include <QDir>
#include <QFileInfo>

#include "mappack/formats/text_encoding.h"

namespace mappack {

os::Path existingPath(const QString& path) {
    const auto found = os::findFile(toPath(path));
    if (!found) throw Error(QString("Cannot open \"%1\": No such file.").arg(path));
    return std::filesystem::absolute(*found);
}

QString pathNamedIn(const QString& file, const QString& stored) {
    const QString joined = QFileInfo(file).absoluteDir().absoluteFilePath(QString(stored).replace('\\', '/'));
    return toText(os::resolve(toPath(QDir::cleanPath(joined))));
}

bool hasExtension(const QString& path, std::initializer_list<QStringView> extensions) {
    return std::ranges::any_of(extensions,
                               [&](QStringView extension) { return path.endsWith(extension, Qt::CaseInsensitive); });
}

QString readTextFile(const os::Path& path) {
    constexpr std::uint64_t kLargest = 16 << 20;
    if (os::fileSize(path) > kLargest) throw Error(QString("Cannot open \"%1\": It is too large.").arg(toText(path)));
    const std::string bytes = os::readFile(path);
    TextCodec codec({});
    const std::string_view utf8 = codec.decode(bytes);
    return QString::fromUtf8(utf8.data(), std::ssize(utf8)).remove(QChar::ByteOrderMark);
}

os::IniFile readIniFile(const os::Path& path) { return os::IniFile::parse(readTextFile(path).toStdString()); }

void rethrowNaming(const char* verb, const QString& path) {
    try {
        throw;
    } catch (const Aborted&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Error(QString("Cannot %1 \"%2\": There is not enough memory.").arg(verb, path));
    } catch (const std::exception& failure) {
        const QString reason = failure.what();
        if (reason.startsWith("Cannot ") && reason.contains('"' + path + '"')) throw Error(reason);
        throw Error(QString("Cannot %1 \"%2\": %3").arg(verb, path, reason));
    }
}

}  // namespace mappack
