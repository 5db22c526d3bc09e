#pragma once

#include <QString>

#include "platform/os/code_page.h"

// Between what controls show and the single-byte text of field names, values and expressions.

namespace dbtool {

inline QString fromAnsi(std::string_view text) { return QString::fromStdU16String(os::ansiToUtf16(text)); }
inline std::string toAnsi(const QString& text) { return os::utf16ToAnsi(text.toStdU16String()); }

}  // namespace dbtool
