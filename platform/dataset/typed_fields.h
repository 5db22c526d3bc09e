#pragma once

#include <memory>
#include <optional>

#include "platform/dataset/field.h"

namespace dataset {

/// A longer text is cut to `Size`.
class TStringField : public TField {
public:
    using TField::TField;

    void SetAsString(std::string_view text) override;
    void CheckTypeSize(int size) const override;

protected:
    Value ParseText(std::string_view text) const override;
};

class TIntegerField : public TField {
public:
    using TField::TField;

protected:
    Value ParseText(std::string_view text) const override;
};

class TFloatField : public TField {
public:
    using TField::TField;

protected:
    std::string GetText(const Value& value) const override;
    Value ParseText(std::string_view text) const override;
};

/// Takes any beginning of its two words, in any case.
class TBooleanField : public TField {
public:
    using TField::TField;

    /// The word for true, ";" and the word for false. Empty: "True;False".
    std::string DisplayValues;
    std::string Word(bool value) const;

protected:
    std::string GetText(const Value& value) const override;
    Value ParseText(std::string_view text) const override;
};

/// Its text is YYYY-MM-DD.
class TDateField : public TField {
public:
    using TField::TField;

protected:
    Value ParseText(std::string_view text) const override;
};

/// Text or bytes of any length. It is set whole, like any field, but read through `TDataSet::CreateBlobStream`:
/// `GetFieldData` tells only whether it is null.
class TBlobField : public TField {
public:
    using TField::TField;

    Value AsVariant() const override;
    std::string AsString() const override;
    void SetAsString(std::string_view text) override;
    /// "(MEMO)", or "(Memo)" when it is empty.
    std::string DisplayText() const override;

protected:
    Value ParseText(std::string_view text) const override;
};

/// A field of the class above that serves `definition.type`.
std::unique_ptr<TField> makeField(TDataSet& owner, const TFieldDef& definition, int fieldNo);

/// The date written as YYYY-MM-DD; none for any other text.
std::optional<TDate> parseIsoDate(std::string_view text);

}  // namespace dataset
