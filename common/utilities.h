#pragma once

#include <QStringList>

#include "platform/os/path.h"

class QWidget;

namespace common {

/// The n-th piece (from 1) of `text` split at `delimiter`; empty beyond the last. Only a delimiter of one character
/// gives exact pieces after the first.
QString GetToken(const QString& delimiter, const QString& text, int n);
int CountChar(const QString& text, QChar character);
/// From position `start` up to, not including, `end`, both counted from 1.
QString CopyBetween(const QString& text, int start, int end);
QString RemoveLastChar(const QString& text);

/// `distance` in "mi", "yd" or "m" as kilometres; any other unit is taken for kilometres. 0 when it is no number.
double DistanceToKm(const QString& distance, const QString& unit);

// These throw os::FileError.
void CopyFileByStream(const os::Path& destination, const os::Path& source);
uint32_t ReadDbfRecordCount(const os::Path& table);
uint64_t FileSizeOf(const os::Path& file);

/// The names of the files in `folder` that match `mask`.
QStringList ListFilesInFolder(const os::Path& folder, const QString& mask);
bool IsFolderReadOnly(const os::Path& folder);

bool IsInternetConnected();

/// `placement` is "右下" (bottom right), "右上" (top right), "右上外" (outside the right edge) or "左上" (top left).
void PlaceFormBesideMain(QWidget& window, const QWidget& main, const QString& placement);

}  // namespace common
