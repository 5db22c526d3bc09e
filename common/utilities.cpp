#include "common/utilities.h"

#include <QLocale>
#include <QScreen>
#include <QWidget>
#include <QtEndian>

#include "platform/os/desktop.h"
#include "platform/os/replace.h"
#include "platform/ui/text.h"

namespace common {

QString GetToken(const QString& delimiter, const QString& text, int n) {
    QString piece, rest = text;
    for (int i = 0; i < n; ++i) {
        const qsizetype at = rest.indexOf(delimiter);
        piece = at < 0 ? rest : rest.left(at);
        rest = rest.mid(piece.size() + 1);
    }
    return piece;
}

int CountChar(const QString& text, QChar character) { return int(text.count(character)); }
QString CopyBetween(const QString& text, int start, int end) { return text.mid(start - 1, std::max(0, end - start)); }
QString RemoveLastChar(const QString& text) { return text.isEmpty() ? text : text.chopped(1); }

double DistanceToKm(const QString& distance, const QString& unit) {
    bool isNumber = false;
    double value = distance.toDouble(&isNumber);
    if (!isNumber) value = QLocale().toDouble(distance);
    if (!std::isfinite(value)) return 0;
    if (unit == "mi") return value * 1609.34 / 1000;
    if (unit == "yd") return value * 0.9144 / 1000;
    return unit == "m" ? value / 1000 : value;
}

void CopyFileByStream(const os::Path& destination, const os::Path& source) {
    os::replaceFile(destination, os::readFile(source));
}

uint32_t ReadDbfRecordCount(const os::Path& table) {
    char count[4];
    os::File::open(table).readExactlyAt(4, count);
    return qFromLittleEndian<uint32_t>(count);
}

uint64_t FileSizeOf(const os::Path& file) { return os::fileSize(file); }

QStringList ListFilesInFolder(const os::Path& folder, const QString& mask) {
    QStringList names;
    for (const os::Path& file : os::listFiles(folder, mask.toStdString())) names << ui::toText(file.filename());
    return names;
}

bool IsFolderReadOnly(const os::Path& folder) try {
    const os::Path probe = folder / "_qrntest.txt";
    os::File::create(probe, os::Share::DenyNone).writeAt(0, "\n");
    os::removeFile(probe);
    return false;
} catch (const os::FileError&) {
    return true;
}

bool IsInternetConnected() { return os::desktop().isOnline(); }

void PlaceFormBesideMain(QWidget& window, const QWidget& main, const QString& placement) {
    constexpr int margin = 5;
    if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    const QRect around = main.frameGeometry();
    const QSize size = window.frameSize();
    const int right = around.x() + around.width() - margin, bottom = around.y() + around.height() - margin;
    if (placement == "右下") window.move(right - size.width(), bottom - size.height());
    if (placement == "右上") window.move(right - size.width(), around.y() + margin);
    if (placement == "左上") window.move(around.topLeft());
    if (placement == "右上外") {
        // Beside a maximised main window there is no screen left.
        const int screenEdge = main.screen()->availableVirtualGeometry().right() + 1;
        window.move(std::min(right, screenEdge - size.width()), around.y() + margin);
    }
}

}  // namespace common
