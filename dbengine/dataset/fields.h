#pragma once

#include <optional>
#include <string_view>

#include "dbengine/table/record.h"
#include "platform/dataset/typed_fields.h"

// The field classes of the engine's datasets, and the way of their values into and out of a record.

namespace dbengine {

/// Its text is a picture in the engine's date format.
class TVkDateField : public dataset::TDateField {
public:
    using TDateField::TDateField;

protected:
    std::string GetText(const dataset::Value& value) const override;
    dataset::Value ParseText(std::string_view text) const override;
};

/// These two have the width of the table's field as their size.
class TVkFloatField : public dataset::TFloatField {
public:
    using TFloatField::TFloatField;
    void CheckTypeSize(int size) const override;
};

class TVkIntegerField : public dataset::TIntegerField {
public:
    using TIntegerField::TIntegerField;
    void CheckTypeSize(int size) const override;
};

/// C, N, L, D or M; a blank for no field.
char FieldTypeLetter(const dataset::TField* field);

/// The day that a picture in the engine's date format names; none for a blank one. Any other text is none too, unless
/// `strict` is set: then it must be YYYY-MM-DD, or `dataset::EDatabaseError` is thrown.
std::optional<dataset::TDate> DateTextToDateTime(std::string_view text, bool strict);

/// Field `n` as a dataset sees it. A text loses its trailing blanks; a blank number, logical or date is null; a memo is
/// its block number, or null.
dataset::Value readValue(const Record& record, int n);

/// Stores a value of the field's own type; the value that it holds already leaves its bytes alone. Null blanks it.
/// A number that does not fit is refused with `dataset::EDatabaseError`.
void writeValue(Record record, int n, const dataset::Value& value);

FieldValue toFieldValue(const dataset::Value& value);

}  // namespace dbengine
