#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbengine/area/area.h"

// What the selected table and its user record hold. A field number outside the table is error 220.

namespace dbengine {

/// Empty for an empty area.
std::string DbfName();
std::string Alias();
/// The date of the last update, in the current picture; empty for an empty area.
std::string LUpdate();

/// Counts what other users have appended, too.
std::int32_t RecCount();
std::int32_t RecNo();
int RecSize();
bool Deleted();

int FieldCount();
std::string Field(int n);
/// 0 when there is no such field.
int FieldNo(std::string_view name);
char FieldType(int n);
/// For a date field, the length of its picture.
int FieldLen(int n);
int FieldDec(int n);
/// The field's bytes in the user record; field 0 is the deletion flag.
char* FieldAddress(int n);
/// The field of the user record as a text to show.
std::string FieldToStr(int n);

/// Copy `RecBuf` to the user record, and back.
void RefreshUserRec();
void UserRecToBuf();
inline int UserRecordSize(const TDbfTable& table) { return table.RecordLen; }

/// The header's flag that says that the table has a production index. A change is written by flushing or closing.
bool MdxFlag();
void SetMdxFlag(bool on);
/// The index code's state for the selected area; null when it has none.
AreaIndex* MdxFile();

}  // namespace dbengine
