#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dataset/value.h"
#include "platform/os/code_page.h"

namespace dataset {

class TDataSet;

enum TFieldType { ftString, ftInteger, ftFloat, ftBoolean, ftDate, ftMemo };

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

struct TFieldDef {
    std::string name;
    TFieldType type = ftString;
    int size = 0;
};

/// One column of a dataset. It reads and writes the active record, and converts between its own type and the others.
///
/// The dataset owns it. A data field lives until the dataset closes, a calculated one as long as the dataset.
/// Null reads as empty, 0 or false. A setter needs the dataset in edit or insert state, and throws `EDatabaseError` for
/// a value that the field cannot take.
class TField {
public:
    /// `fieldNo` counts from 1; it is 0 for a calculated field.
    TField(TDataSet& owner, TFieldDef definition, int fieldNo);
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet& DataSet() const { return owner_; }
    const std::string& FieldName() const { return definition_.name; }
    /// The name in UTF-8.
    std::string DisplayName() const { return os::ansiToUtf8(FieldName()); }
    TFieldType DataType() const { return definition_.type; }
    int Size() const { return definition_.size; }
    int FieldNo() const { return fieldNo_; }
    bool Calculated() const { return fieldNo_ == 0; }
    bool IsBlob() const { return DataType() == ftMemo; }

    /// How a column shows it: numbers to the right, and about this many characters wide.
    TAlignment Alignment() const;
    int DisplayWidth() const;

    /// A data field that is not `ReadOnly`, in a dataset that can be modified.
    bool CanModify() const;

    bool IsNull() const;
    void Clear();

    virtual Value AsVariant() const;
    /// Converts `value` to the field's type; a text is read as by `SetAsString`.
    void SetAsVariant(const Value& value);

    virtual std::string AsString() const;
    /// Reads `text` as the user would type it. An empty one clears any but a string field. The text that the field
    /// shows already leaves its value alone, so nothing is lost that the text does not tell.
    virtual void SetAsString(std::string_view text);

    std::int64_t AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    void SetAsInteger(std::int64_t value) { SetAsVariant(value); }
    void SetAsFloat(double value) { SetAsVariant(value); }
    void SetAsBoolean(bool value) { SetAsVariant(value); }

    /// What a cell shows: `AsString`, but only a mark for a memo.
    virtual std::string DisplayText() const { return AsString(); }

    /// Throws `EDatabaseError` for a size that fields of this class cannot have. The dataset calls it when it opens.
    virtual void CheckTypeSize(int size) const;

    bool ReadOnly = false;
    /// Sees each value before it is stored, and refuses it by throwing.
    std::function<void(const Value& value)> OnValidate;

protected:
    /// The text of a value that is not null, and the value of a text that is not blank.
    virtual std::string GetText(const Value& value) const { return toText(value); }
    virtual Value ParseText(std::string_view text) const = 0;

    /// Throws "'text' is not a valid `kind` value for field 'name'".
    [[noreturn]] void RefuseText(std::string_view text, std::string_view kind) const;

private:
    TDataSet& owner_;
    TFieldDef definition_;
    int fieldNo_;
};

}  // namespace dataset
