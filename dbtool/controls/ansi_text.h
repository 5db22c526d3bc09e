#pragma once

#include <QString>

#include "dbengine/base/text_codec.h"
#include "platform/dataset/field.h"
#include "platform/os/code_page.h"

// Between what controls show and the single-byte text of field names, values and expressions. A table whose code-page
// file names another encoding keeps its values and takes typed text in that one.

namespace dbtool {

inline QString fromAnsi(std::string_view text) { return QString::fromStdU16String(os::ansiToUtf16(text)); }
inline std::string toAnsi(const QString& text) { return os::utf16ToAnsi(text.toStdU16String()); }

/// That of the table that `dataSet` shows; ANSI for none, and for every table without a code-page file of its own.
dbengine::TextCodec& codecOf(const dataset::TDataSet* dataSet);

/// A value of the table as it is shown.
QString fromStored(const dataset::TDataSet* dataSet, std::string_view bytes);
/// Typed text, for a value or an expression of the table. Throws `dataset::EDatabaseError` for a character that the
/// table's encoding lacks.
std::string toStored(const dataset::TDataSet* dataSet, const QString& text);
/// The same for a value of `field`: a text field refuses one that doesn't fit its bytes, unless the table is ANSI.
std::string toField(const dataset::TField& field, const QString& text);

}  // namespace dbtool
