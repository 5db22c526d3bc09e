#pragma once

#include <optional>

#include "dbengine/dataset/file_dataset.h"
#include "dbtool/tables/progress.h"

// What the browse window does to a whole table, which is open and has no pending edit. Failures are thrown.

namespace dbtool {

enum class FileFormat { Table, Delimited, FixedWidth };

/// By the file's extension; none for one that can't be written, or read.
std::optional<FileFormat> exportFormatOf(const std::string& fileName);
std::optional<FileFormat> importFormatOf(const std::string& fileName);

/// Writes the visible records in their order, and stays on the active one.
void exportRecords(dbengine::TVkDbf& table, const std::string& fileName, FileFormat format);

/// Takes a shared table exclusively and appends a file's records. Its filter and its order stay. False when others keep
/// it from having the table.
bool importRecords(dbengine::TVkDbf& table, const std::string& fileName, FileFormat format);

/// Sets a field to `value` once in each record that is visible now, whatever that does to its place or visibility.
void assignField(dbengine::TVkDbf& table, std::string_view fieldName, std::string_view value,
                 const RecordProgress& progress);

/// Goes to that record, or to the top when the table has none of that number.
void returnTo(dbengine::TVkDbf& table, std::int32_t recNo);

}  // namespace dbtool
