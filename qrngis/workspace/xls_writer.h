#pragma once

#include <QString>
#include <string>
#include <variant>
#include <vector>

namespace qrngis {

struct SheetCell {
    int row = 0;
    int column = 0;
    std::variant<QString, double> value;
};

/// The bytes of an Excel 97 workbook (BIFF8 in a compound file) with one sheet. `cells` are in row order. Throws when
/// they don't fit such a sheet.
std::string xlsBytes(const std::vector<SheetCell>& cells);

}  // namespace qrngis
