#pragma once

#include <QString>

#include "platform/os/path.h"

namespace ui {

inline os::Path toPath(const QString& text) { return text.toStdString(); }
inline QString toText(const os::Path& path) { return QString::fromStdString(path.native()); }

}  // namespace ui
