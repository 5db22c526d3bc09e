#include "dbengine/table/record.h"

#include <algorithm>
#include <limits>

#include "dbengine/base/dates.h"
#include "dbengine/base/strings.h"

namespace dbengine {
namespace {

void setTypedNumber(Record& record, int n, std::string text) {
    CleanNumStr(text);
    record.setNumberText(n, text);
}

/// The date's picture, without the century when only that makes it fit into `length`.
std::string dateToFit(const Record& source, int n, int length) {
    std::string picture = source.dateText(n);
    if (dateSettings.CenturyOn && std::ssize(picture) > length) {
        picture.erase(dateSettings.DateFormatType == Ansi ? 0 : 6, 2);
    }
    return picture;
}

}  // namespace

std::string typedText(const FieldValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    if (const auto* logical = std::get_if<bool>(&value)) return *logical ? "T" : "F";
    if (const auto* date = std::get_if<Date>(&value)) return pictureOf(*date);
    if (const auto* number = std::get_if<double>(&value)) {
        std::string text = FloatToStrDb(0, std::numeric_limits<double>::digits10, *number);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == dateSettings.decimalSeparator) text.pop_back();
        return text;
    }
    return {};
}

void Record::assign(std::string_view bytes) {
    std::char_traits<char>::move(bytes_.data(), bytes.data(), std::min(bytes.size(), bytes_.size()));
}

void Record::clear() { std::ranges::fill(bytes_, ' '); }

bool Record::isBlank(int n) const { return trimRight(stored(n)).empty(); }

std::string Record::dateText(int n) const { return isBlank(n) ? BlankDate() : DtosDate(stored(n)); }

std::int32_t Record::memoBlock(int n) const {
    constexpr std::int64_t last = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(integer(n), -last, last));
}

void Record::setText(int n, std::string_view text) {
    const std::span<char> place = bytesOf(n);
    const std::size_t count = std::min(text.size(), place.size());
    if (count > 0) std::char_traits<char>::move(place.data(), text.data(), count);
    std::ranges::fill(place.subspan(count), ' ');
}

void Record::setRightAligned(int n, std::string_view text) {
    const std::span<char> place = bytesOf(n);
    if (text.size() > place.size()) {
        std::ranges::fill(place, '*');
    } else {
        std::ranges::fill(place.first(place.size() - text.size()), ' ');
        std::ranges::copy(text, place.last(text.size()).begin());
    }
}

void Record::setNumber(int n, double value) {
    setRightAligned(n, formatNumber(value, field(n).length, field(n).decimals));
}

void Record::setInteger(int n, std::int64_t value) { setNumberText(n, std::to_string(value)); }

void Record::setNumberText(int n, std::string_view decimal) {
    const int decimals = field(n).decimals;
    setRightAligned(n, formatDecimal(decimal, decimals, decimals > 0 ? Rounding::Nearest : Rounding::TowardZero));
}

void Record::setStoredNumber(int n, std::string_view text) {
    setNumberText(n, text);
    const bool hasExponent = text.find_first_of("eE") != std::string_view::npos;
    const bool lost = stored(n).starts_with('*') || (hasExponent && number(n) != parseNumber(text));
    if (lost && field(n).decimals > 0 && std::ssize(text) <= field(n).length) setRightAligned(n, text);
}

void Record::setLogical(int n, bool value) { setText(n, value ? "T" : "F"); }

void Record::setDate(int n, std::optional<Date> date) { setText(n, date && isValid(*date) ? formatDate(*date) : ""); }

void Record::setDateText(int n, std::string_view picture) {
    if (picture != dateText(n)) setDate(n, dateOfPicture(picture));
}

void Record::setMemoBlock(int n, std::int32_t block) { setRightAligned(n, std::to_string(block)); }

void Record::setValue(int n, const FieldValue& value) {
    const TDbfFieldDesc& target = field(n);
    const auto* number = std::get_if<double>(&value);
    const auto* date = std::get_if<Date>(&value);
    if (number && target.isNumeric()) return setNumber(n, *number);
    if (date && target.type == 'D') return setDate(n, *date);

    const std::string text = typedText(value);
    if (target.type == 'C') return setText(n, text);
    if (trim(text).empty()) return setText(n, "");
    if (target.type == 'D') return setDateText(n, text);
    if (target.type == 'L') return setLogical(n, parseLogical(trimLeft(text)));
    if (target.isNumeric()) setTypedNumber(*this, n, text);
}

void Record::copyField(int n, const Record& source, int sourceField) {
    const TDbfFieldDesc& to = field(n);
    const TDbfFieldDesc& from = source.field(sourceField);
    const std::string_view bytes = source.stored(sourceField);
    if (to.isMemo()) return;
    if (to.isNumeric() && from.isNumeric()) {
        if (to.length == from.length && to.decimals == from.decimals) return setText(n, bytes);
        const bool widened = to.length > from.length && to.decimals == from.decimals;
        if (!isPlainNumber(bytes)) return setRightAligned(n, trim(bytes));
        return widened ? setStoredNumber(n, trim(bytes)) : setNumberText(n, bytes);
    }
    if (to.type == from.type) return setText(n, bytes);
    if (to.type == 'L') return setLogical(n, false);

    if (from.type == 'C') {
        setValue(n, std::string(bytes));
    } else if (to.type == 'C' && from.isNumeric()) {
        setRightAligned(n,
                        isPlainNumber(bytes) ? formatDecimal(bytes, from.decimals, Rounding::Nearest) : AllTrim(bytes));
    } else if (to.type == 'C' && from.type == 'L') {
        setLogical(n, source.logical(sourceField));
    } else if (to.type == 'C' && from.type == 'D') {
        setText(n, dateToFit(source, sourceField, to.length));
    }
}

}  // namespace dbengine
