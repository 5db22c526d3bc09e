#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Dates as values, always with their century. Their national pictures are in dates.h.

namespace dbengine {

/// A day of the Gregorian calendar.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;

    auto operator<=>(const Date&) const = default;
};

constexpr bool LeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

/// True for a day that exists, in the years 0 to 9999.
bool isValid(Date date);

/// The date stored as YYYYMMDD; none for blanks and for what is no date.
std::optional<Date> parseDate(std::string_view stored);
/// YYYYMMDD.
std::string formatDate(Date date);

/// The Julian day number: 2451545 for 1 January 2000.
int julianDay(Date date);
Date dateOfJulianDay(int day);

/// 1 for Sunday to 7 for Saturday.
int dayOfWeek(Date date);

Date today();

struct DayAndWeekday {
    Date date;
    int weekday = 0;
};
DayAndWeekday DayOfWeekToday();

struct DateAndTime {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
/// A file's date stamp (seconds since 1970) in local time.
DateAndTime FileDateParts(std::int64_t stamp);

/// Seconds since the system started.
std::int64_t TickSeconds();

}  // namespace dbengine
