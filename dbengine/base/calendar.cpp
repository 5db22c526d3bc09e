#include "dbengine/base/calendar.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "dbengine/base/numbers.h"

namespace dbengine {
namespace {

namespace chrono = std::chrono;

constexpr int julianDayOf1970 = 2440588;

int valueOf(std::string_view digits) {
    int value = 0;
    for (const char digit : digits) value = value * 10 + (digit - '0');
    return value;
}

}  // namespace

bool isValid(Date date) {
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.year < 0 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) return false;
    return date.day <= lengths[date.month - 1] + (date.month == 2 && LeapYear(date.year));
}

std::optional<Date> parseDate(std::string_view stored) {
    if (stored.size() < 8 || !std::ranges::all_of(stored.substr(0, 8), isDigit)) return std::nullopt;
    const Date date{valueOf(stored.substr(0, 4)), valueOf(stored.substr(4, 2)), valueOf(stored.substr(6, 2))};
    return isValid(date) ? std::optional(date) : std::nullopt;
}

std::string formatDate(Date date) {
    std::string text(8, '0');
    int digits = date.year * 10000 + date.month * 100 + date.day;
    for (auto place = text.rbegin(); place != text.rend() && digits > 0; ++place, digits /= 10) {
        *place = static_cast<char>('0' + digits % 10);
    }
    return text;
}

int julianDay(Date date) {
    const chrono::sys_days day = chrono::year(date.year) / date.month / date.day;
    return static_cast<int>(day.time_since_epoch().count()) + julianDayOf1970;
}

Date dateOfJulianDay(int day) {
    const chrono::year_month_day date{chrono::sys_days(chrono::days(day) - chrono::days(julianDayOf1970))};
    return {int{date.year()}, static_cast<int>(unsigned{date.month()}), static_cast<int>(unsigned{date.day()})};
}

int dayOfWeek(Date date) { return (julianDay(date) + 1) % 7 + 1; }

Date today() { return FileDateParts(std::time(nullptr)).date; }

DayAndWeekday DayOfWeekToday() {
    const Date date = today();
    return {date, dayOfWeek(date)};
}

DateAndTime FileDateParts(std::int64_t stamp) {
    const std::time_t time = stamp;
    std::tm local{};
    localtime_r(&time, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, local.tm_sec};
}

std::int64_t TickSeconds() {
    return chrono::duration_cast<chrono::seconds>(chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace dbengine
