#include "platform/dataset/field.h"

#include <charconv>
#include <cmath>

#include "platform/dataset/data_set.h"

namespace dataset {
namespace {

constexpr int defaultWidth = 10;
constexpr int booleanWidth = 5;
/// The first number beyond `std::int64_t`.
constexpr double integerLimit = 0x1p63;

std::string_view withoutBlanks(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

/// The number that `text` begins with; 0 for none.
template <class Number>
Number leadingNumber(std::string_view text) {
    text = withoutBlanks(text);
    Number number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

bool suitsType(const Value& value, TFieldType type) {
    if (std::holds_alternative<std::int64_t>(value)) return type == ftInteger || type == ftFloat;
    if (const auto* number = std::get_if<double>(&value)) return type == ftFloat && std::isfinite(*number);
    if (std::holds_alternative<bool>(value)) return type == ftBoolean;
    if (std::holds_alternative<TDate>(value)) return type == ftDate;
    return isNull(value);
}

}  // namespace

TField::TField(TDataSet& owner, TFieldDef definition, int fieldNo)
    : owner_(owner), definition_(std::move(definition)), fieldNo_(fieldNo) {}

TAlignment TField::Alignment() const {
    return DataType() == ftInteger || DataType() == ftFloat ? taRightJustify : taLeftJustify;
}

int TField::DisplayWidth() const { return DataType() == ftBoolean ? booleanWidth : Size() > 0 ? Size() : defaultWidth; }

bool TField::CanModify() const { return !Calculated() && !ReadOnly && owner_.CanModify(); }

bool TField::IsNull() const { return isNull(owner_.GetFieldData(*this)); }

void TField::Clear() { owner_.SetFieldData(*this, {}); }

Value TField::AsVariant() const { return owner_.GetFieldData(*this); }

void TField::SetAsVariant(const Value& value) {
    if (suitsType(value, DataType())) return owner_.SetFieldData(*this, value);
    const auto* number = std::get_if<double>(&value);
    SetAsString(toText(number && DataType() == ftInteger ? Value(std::round(*number)) : value));
}

std::string TField::AsString() const {
    const Value value = owner_.GetFieldData(*this);
    return isNull(value) ? std::string() : GetText(value);
}

void TField::SetAsString(std::string_view text) {
    text = withoutBlanks(text);
    if (text.empty()) return Clear();
    const Value current = owner_.GetFieldData(*this);
    owner_.SetFieldData(*this, !isNull(current) && text == GetText(current) ? current : ParseText(text));
}

std::int64_t TField::AsInteger() const {
    const Value value = AsVariant();
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* logical = std::get_if<bool>(&value)) return *logical;
    const double number = AsFloat();
    if (!(std::abs(number) < integerLimit)) RefuseText(toText(value), "integer");
    const auto* text = std::get_if<std::string>(&value);
    return text ? leadingNumber<std::int64_t>(*text) : std::llround(number);
}

double TField::AsFloat() const {
    const Value value = AsVariant();
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    const auto* text = std::get_if<std::string>(&value);
    return text ? leadingNumber<double>(*text) : 0;
}

bool TField::AsBoolean() const {
    const Value value = AsVariant();
    if (const auto* logical = std::get_if<bool>(&value)) return *logical;
    const auto* text = std::get_if<std::string>(&value);
    return text ? text->find_first_of("TtYy") == 0 : AsFloat() != 0;
}

void TField::CheckTypeSize(int size) const {
    if (size != 0) throw EDatabaseError("Invalid size for field '" + DisplayName() + "'");
}

void TField::RefuseText(std::string_view text, std::string_view kind) const {
    throw EDatabaseError("'" + os::ansiToUtf8(text) + "' is not a valid " + std::string(kind) + " value for field '" +
                         DisplayName() + "'");
}

}  // namespace dataset
