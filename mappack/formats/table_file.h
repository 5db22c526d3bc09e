#pragma once

#include <QStringList>

#include "mappack/model/attribute_table.h"

// Tables without geometry. Both functions throw an `Error` that names the file.
namespace mappack {

/// The cell texts of the first sheet of an ".xls" or ".xlsx" workbook: at most `maxRows` rows from row 1, which is
/// never taken for a heading. Empty rows and cells keep their places; every row has the same length.
std::vector<QStringList> readSheet(const QString& path, std::size_t maxRows);

struct TableFile {
    /// Every field of the table, in order, with the values of the records that are not deleted.
    AttributeTable table;
    /// For each field, whether it is a memo or of another kind that layers do not have. Its values are all null.
    std::vector<bool> foreign;
    /// The record number of each row, from 1.
    std::vector<std::int64_t> recordNumbers;
};

/// Reads a dBASE table, whether or not it belongs to a shapefile.
TableFile readDbfTable(const QString& path);

}  // namespace mappack
