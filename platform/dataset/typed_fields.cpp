#include "platform/dataset/typed_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "platform/dataset/data_set.h"
#include "platform/os/path.h"

namespace dataset {
namespace {

constexpr std::string_view digits = "0123456789";

/// `from_chars` over all of `text`.
template <class Number>
std::errc readWhole(std::string_view text, Number& number) {
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return stop == end ? error : std::errc::invalid_argument;
}

std::string_view withoutPlus(std::string_view text) {
    return text.starts_with('+') && !text.starts_with("+-") ? text.substr(1) : text;
}

}  // namespace

void TStringField::SetAsString(std::string_view text) { DataSet().SetFieldData(*this, ParseText(text)); }

void TStringField::CheckTypeSize(int size) const {
    if (size < 0) TField::CheckTypeSize(size);
}

Value TStringField::ParseText(std::string_view text) const {
    return std::string(text.substr(0, static_cast<std::size_t>(Size())));
}

Value TIntegerField::ParseText(std::string_view text) const {
    std::int64_t integer = 0;
    const std::errc error = readWhole(withoutPlus(text), integer);
    if (error == std::errc::result_out_of_range) return std::string(withoutPlus(text));
    if (error != std::errc()) RefuseText(text, "integer");
    return integer;
}

std::string TFloatField::GetText(const Value& value) const {
    std::string text = toText(value);
    std::ranges::replace(text, '.', DecimalSeparator);
    return text;
}

Value TFloatField::ParseText(std::string_view text) const {
    std::string plain(withoutPlus(text));
    const bool foreign = plain.find_first_not_of(std::string(digits) + "+-eE" + DecimalSeparator) != std::string::npos;
    std::ranges::replace(plain, DecimalSeparator, '.');
    double number = 0;
    if (foreign || readWhole(plain, number) != std::errc()) RefuseText(text, "floating point");
    if (plain.size() > std::numeric_limits<double>::digits10) return plain;
    return number;
}

std::string TBooleanField::Word(bool value) const {
    if (DisplayValues.empty()) return toText(value);
    const std::size_t end = DisplayValues.find(';');
    return value ? DisplayValues.substr(0, end) : end == std::string::npos ? "" : DisplayValues.substr(end + 1);
}

std::string TBooleanField::GetText(const Value& value) const { return Word(std::get<bool>(value)); }

Value TBooleanField::ParseText(std::string_view text) const {
    for (const bool value : {false, true}) {
        if (os::equalsIgnoringCase(Word(value).substr(0, text.size()), text)) return value;
    }
    RefuseText(text, "boolean");
}

Value TDateField::ParseText(std::string_view text) const {
    const std::optional<TDate> date = parseIsoDate(text);
    if (!date) RefuseText(text, "date");
    return *date;
}

Value TBlobField::AsVariant() const { return IsNull() ? Value() : AsString(); }

std::string TBlobField::AsString() const {
    if (Calculated() || IsNull()) return TField::AsString();
    const std::unique_ptr<TBlobStream> stream = DataSet().CreateBlobStream(*this, bmRead);
    std::string bytes;
    std::array<char, 16 * 1024> piece;
    while (const std::int32_t count = stream->Read(piece)) bytes.append(piece.data(), static_cast<std::size_t>(count));
    return bytes;
}

void TBlobField::SetAsString(std::string_view text) { DataSet().SetFieldData(*this, ParseText(text)); }

std::string TBlobField::DisplayText() const { return IsNull() ? "(Memo)" : "(MEMO)"; }

Value TBlobField::ParseText(std::string_view text) const { return text.empty() ? Value() : std::string(text); }

std::unique_ptr<TField> makeField(TDataSet& owner, const TFieldDef& definition, int fieldNo) {
    switch (definition.type) {
        case ftInteger: return std::make_unique<TIntegerField>(owner, definition, fieldNo);
        case ftFloat: return std::make_unique<TFloatField>(owner, definition, fieldNo);
        case ftBoolean: return std::make_unique<TBooleanField>(owner, definition, fieldNo);
        case ftDate: return std::make_unique<TDateField>(owner, definition, fieldNo);
        case ftMemo: return std::make_unique<TBlobField>(owner, definition, fieldNo);
        default: return std::make_unique<TStringField>(owner, definition, fieldNo);
    }
}

std::optional<TDate> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    unsigned year = 0, month = 0, day = 0;
    const bool numbers = readWhole(text.substr(0, 4), year) == std::errc() &&
                         readWhole(text.substr(5, 2), month) == std::errc() &&
                         readWhole(text.substr(8), day) == std::errc();
    const TDate date{std::chrono::year(static_cast<int>(year)), std::chrono::month(month), std::chrono::day(day)};
    return numbers && date.ok() ? std::optional(date) : std::nullopt;
}

}  // namespace dataset
