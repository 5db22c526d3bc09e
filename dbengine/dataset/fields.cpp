#include "dbengine/dataset/fields.h"

#include <limits>

#include "dbengine/base/dates.h"
#include "dbengine/dataset/engine.h"

namespace dbengine {
namespace {

using dataset::Value;

constexpr std::string_view longDateFormat = "dddd, MMMM d, yyyy";

dataset::TDate toDataSetDate(Date date) { return std::chrono::year(date.year) / date.month / date.day; }

Date toEngineDate(dataset::TDate date) {
    return {int{date.year()}, static_cast<int>(unsigned{date.month()}), static_cast<int>(unsigned{date.day()})};
}

[[noreturn]] void refuseDate(std::string_view text) {
    throw dataset::EDatabaseError(" Invalid date " + ansiToUtf8(text) + "  " + shortDateFormat() + "  " +
                                  std::string(longDateFormat) + "  \"" + dateSeparator() + "\" " +
                                  std::string(LogicalWord(dateSettings.CenturyOn)) + "  " +
                                  std::to_string(dateSettings.DateFormatType));
}

/// Other programs write numbers wider than the 20 digits of dBASE itself.
bool isFieldWidth(int size) { return size >= 0 && size <= maxFieldLength; }

std::string_view withoutClosingZeros(std::string_view decimal) {
    if (decimal.find('.') == std::string_view::npos || decimal.find_first_of("eE") != std::string_view::npos) {
        return decimal;
    }
    decimal = decimal.substr(0, decimal.find_last_not_of('0') + 1);
    return decimal.ends_with('.') ? decimal.substr(0, decimal.size() - 1) : decimal;
}

/// What is no number, such as the stars of an overflow, stays a text.
Value readNumber(std::string_view stored, int decimals) {
    stored = trim(stored);
    if (stored.empty()) return {};
    if (!isPlainNumber(stored)) return std::string(stored);
    const std::string_view digits = withoutClosingZeros(stored);
    const bool whole = decimals == 0 && digits.find_first_of(".eE") == std::string_view::npos;
    if (whole && digits.size() <= std::numeric_limits<std::int64_t>::digits10) return parseInteger(stored);
    if (digits.size() <= std::numeric_limits<double>::digits10) return parseNumber(stored);
    return std::string(digits);
}

Value readLogical(std::string_view stored) {
    return stored.find_first_of("TtYyFfNn") == 0 ? Value(parseLogical(stored)) : Value();
}

void writeNumber(Record record, int n, const Value& value) {
    TDbfFieldDesc field = record.field(n);
    field.offset = 0;
    std::string bytes = Spaces(field.length);
    const std::string decimal = dataset::toText(value);
    Record({&field, 1}, bytes).setNumberText(1, decimal);
    if (bytes.starts_with('*')) {
        throw dataset::EDatabaseError("'" + decimal + "' does not fit in field '" + ansiToUtf8(field.name) + "'");
    }
    record.setText(n, bytes);
}

void writeDate(Record record, int n, dataset::TDate date) {
    if (!isValid(toEngineDate(date))) ShowEngineMessage("        Invalid date       ");
    record.setDate(n, toEngineDate(date));
}

}  // namespace

std::string TVkDateField::GetText(const Value& value) const {
    return pictureOf(toEngineDate(std::get<dataset::TDate>(value)));
}

Value TVkDateField::ParseText(std::string_view text) const {
    const std::optional<dataset::TDate> date = DateTextToDateTime(text, true);
    return date ? Value(*date) : Value();
}

void TVkFloatField::CheckTypeSize(int size) const {
    if (!isFieldWidth(size)) TFloatField::CheckTypeSize(size);
}

void TVkIntegerField::CheckTypeSize(int size) const {
    if (!isFieldWidth(size)) TIntegerField::CheckTypeSize(size);
}

char FieldTypeLetter(const dataset::TField* field) {
    if (!field) return ' ';
    switch (field->DataType()) {
        case dataset::ftString: return 'C';
        case dataset::ftBoolean: return 'L';
        case dataset::ftDate: return 'D';
        case dataset::ftMemo: return 'M';
        default: return 'N';
    }
}

std::optional<dataset::TDate> DateTextToDateTime(std::string_view text, bool strict) {
    if (const std::optional<Date> date = dateOfPicture(text)) return toDataSetDate(*date);
    if (std::string picture(text); !strict || ValidDate(picture)) return std::nullopt;
    const std::optional<dataset::TDate> date = dataset::parseIsoDate(trim(text));
    if (!date) refuseDate(text);
    return date;
}

Value readValue(const Record& record, int n) {
    switch (record.field(n).type) {
        case 'C': return RTrim(record.stored(n));
        case 'L': return readLogical(record.stored(n));
        case 'D': return record.date(n) ? Value(toDataSetDate(*record.date(n))) : Value();
        case 'M': return record.memoBlock(n) != 0 ? Value(std::int64_t{record.memoBlock(n)}) : Value();
        default: return readNumber(record.stored(n), record.field(n).decimals);
    }
}

void writeValue(Record record, int n, const Value& value) {
    if (value == readValue(record, n)) return;
    if (dataset::isNull(value)) return record.setText(n, "");
    switch (record.field(n).type) {
        case 'C': return record.setText(n, std::get<std::string>(value));
        case 'L': return record.setLogical(n, std::get<bool>(value));
        case 'D': return writeDate(record, n, std::get<dataset::TDate>(value));
        default: return writeNumber(record, n, value);
    }
}

FieldValue toFieldValue(const Value& value) {
    return std::visit(
        []<class Held>(const Held& held) -> FieldValue {
            if constexpr (std::is_same_v<Held, dataset::TDate>) {
                return toEngineDate(held);
            } else {
                return held;
            }
        },
        value);
}

}  // namespace dbengine
