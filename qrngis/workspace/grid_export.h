#pragma once

#include <QStringList>
#include <vector>

#include "platform/os/path.h"

namespace qrngis {

/// The cells of a grid, row by row. Rows may differ in length.
using GridTexts = std::vector<QStringList>;

// These two replace the file whole or leave it as it was, and throw an error fit for the user.

/// One sheet: an Office Open XML workbook when the name ends in ".xlsx", else an Excel 97 one. Plain numbers become
/// numbers. Codes stay texts: digits with a leading zero, and all of a row or column that is headed like "GEOID".
void writeWorkbook(const os::Path& file, const GridTexts& grid);
/// UTF-8 with a byte order mark, quoted as RFC 4180 asks.
void writeCsv(const os::Path& file, const GridTexts& grid);

/// The commands "Export to Excel" and "Export to CSV": ask for a file, write it and say so.
void exportGridToExcel(const GridTexts& grid);
void exportGridToCsv(const GridTexts& grid);

}  // namespace qrngis
