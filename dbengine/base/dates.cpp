#include "dbengine/base/dates.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "dbengine/base/numbers.h"
#include "dbengine/base/strings.h"

namespace dbengine {
namespace {

constexpr std::string_view separators = "/-.";
constexpr std::size_t longestPicture = 10;

struct DateParts {
    std::string month;
    std::string day;
    std::string year;

    bool blank() const { return month.empty() && day.empty() && year.empty(); }
};

char separatorOf(int type) {
    if (type == American || type == British) return '/';
    return type == Italian ? '-' : '.';
}

/// The parts of a text in the order of format `type`, each trimmed.
DateParts split(std::string_view text, int type) {
    std::array<std::string, 3> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t end = i + 1 < parts.size() ? text.find_first_of(separators) : std::string_view::npos;
        parts[i] = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (type == American) return {parts[0], parts[1], parts[2]};
    if (type == Ansi) return {parts[1], parts[2], parts[0]};
    return {parts[1], parts[0], parts[2]};
}

DateParts splitPicture(std::string_view picture) {
    return split(trim(picture).substr(0, longestPicture), dateSettings.DateFormatType);
}

std::string join(const DateParts& parts, int type) {
    const char separator = separatorOf(type);
    if (type == American) return parts.month + separator + parts.day + separator + parts.year;
    if (type == Ansi) return parts.year + separator + parts.month + separator + parts.day;
    return parts.day + separator + parts.month + separator + parts.year;
}

std::string zeroPadded(std::string_view digits, int width) {
    return Replicate('0', width - static_cast<int>(digits.size())).append(digits);
}

bool isNumber(std::string_view part) { return !part.empty() && std::ranges::all_of(part, isDigit); }

int numberOf(std::string_view part) { return isNumber(part) ? static_cast<int>(parseInteger(part)) : 0; }

std::optional<Date> dateOf(const DateParts& parts) {
    const bool shortYear = parts.year.size() == 2;
    if (parts.month.size() > 2 || parts.day.size() > 2) return std::nullopt;
    if (!isNumber(parts.year) || (!shortYear && parts.year.size() != 4)) return std::nullopt;
    const int century = shortYear ? CenturyOf(parts.year) : 0;
    const Date date{century + numberOf(parts.year), numberOf(parts.month), numberOf(parts.day)};
    return isValid(date) ? std::optional(date) : std::nullopt;
}

}  // namespace

void SetDateFormat(int type) { dateSettings.DateFormatType = type < American || type > Russian ? American : type; }

int LocaleDateFormat(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view language = locale.substr(0, locale.find('_'));
    if (language == "en") return locale == "en_US" || locale == language ? American : British;
    if (language == "fr") return locale == "fr_CA" ? FrenchCanadian : French;
    if (language == "de") return German;
    if (language == "es") return Spanish;
    if (language == "it") return Italian;
    return language == "ru" ? Russian : American;
}

int LocaleDateFormat() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        if (const char* locale = std::getenv(variable); locale && *locale) return LocaleDateFormat(locale);
    }
    return American;
}

void InitDateFormat() {
    const int type = LocaleDateFormat();
    const bool decimalComma = type >= Italian && type <= Spanish;
    dateSettings.DateFormatType = type;
    dateSettings.decimalSeparator = decimalComma ? ',' : '.';
    dateSettings.thousandsSeparator = decimalComma ? '.' : type == Russian ? ' ' : ',';
}

std::string shortDateFormat() {
    return join({"MM", "dd", dateSettings.CenturyOn ? "yyyy" : "yy"}, dateSettings.DateFormatType);
}

char dateSeparator() { return separatorOf(dateSettings.DateFormatType); }

int CenturyOf(std::string_view year) {
    const int pivot = dateSettings.centuryPivot;
    return (pivot / 100 + (parseInteger(year) < pivot % 100 ? 1 : 0)) * 100;
}

std::string CenturyStr(std::string_view year) { return std::to_string(CenturyOf(year) / 100); }

std::string ExpandYear(std::string_view year) {
    if (!dateSettings.CenturyOn) return std::string(year);
    return year.size() == 2 ? CenturyStr(year).append(year) : zeroPadded(year, 4);
}

std::string BlankDate(int type) { return join({"  ", "  ", Spaces(dateSettings.CenturyOn ? 4 : 2)}, type); }

void DateToPicture(std::string& date) {
    const DateParts parts = split(date, American);
    date = parts.blank() ? BlankDate()
                         : join({zeroPadded(parts.month, 2), zeroPadded(parts.day, 2), ExpandYear(parts.year)},
                                dateSettings.DateFormatType);
}

void PictureToDate(std::string& date) {
    if (date.find_first_of(separators) == std::string::npos) return;
    const DateParts parts = splitPicture(date);
    date = parts.blank() ? BlankDate(American)
                         : join({zeroPadded(parts.month, 2), zeroPadded(parts.day, 2), parts.year}, American);
}

bool ValidDate(std::string& date) {
    const DateParts parts = splitPicture(date);
    const std::optional<Date> day = dateOf(parts);
    if (!day && !parts.blank()) return false;
    date = pictureOf(day);
    return true;
}

std::optional<Date> dateOfPicture(std::string_view picture) { return dateOf(splitPicture(picture)); }

std::string pictureOf(std::optional<Date> date) { return date ? DtosDate(formatDate(*date)) : BlankDate(); }

std::string DateDtos(std::string_view picture) {
    const std::optional<Date> date = dateOfPicture(picture);
    return date ? formatDate(*date) : Spaces(8);
}

std::string DtosDate(std::string_view stored) {
    const std::string digits = PadRight(stored, 8);
    const std::string year = dateSettings.CenturyOn ? digits.substr(0, 4) : digits.substr(2, 2);
    return join({digits.substr(4, 2), digits.substr(6, 2), year}, dateSettings.DateFormatType);
}

int DateDow(std::string_view picture) {
    const std::optional<Date> date = dateOfPicture(picture);
    return date ? dayOfWeek(*date) : 0;
}

int DateMonth(std::string_view picture) { return numberOf(splitPicture(picture).month); }

int DateDay(std::string_view picture) { return numberOf(splitPicture(picture).day); }

int DateYear(std::string_view picture) { return numberOf(splitPicture(picture).year); }

std::string DateCdow(std::string_view picture) { return std::string(dayName(DateDow(picture))); }

std::string DateCmonth(std::string_view picture) { return std::string(monthName(DateMonth(picture))); }

}  // namespace dbengine
