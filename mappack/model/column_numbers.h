#pragma once

#include <QByteArray>
#include <limits>

#include "mappack/model/column.h"

namespace mappack {

/// The cell as a number, also where a text field holds one. NaN for null and for any other text.
inline double numberOrNan(const Column& column, std::size_t row) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    if (column.isNull(row)) return kNone;
    if (column.type() != FieldType::String) return column.real(row);
    bool ok = false;
    const double number = QByteArray(column.text(row).data(), qsizetype(column.text(row).size())).toDouble(&ok);
    return ok ? number : kNone;
}

}  // namespace mappack
