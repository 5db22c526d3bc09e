#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dbengine/base/calendar.h"

// Dates as expressions and index keys hold them: Julian day numbers of the years 1 to 9999.

namespace dbengine {

/// A blank or invalid date. It stays blank through arithmetic and compares above every date.
inline constexpr double blankJulian = 1e100;

double julianOf(std::optional<Date> date);
std::optional<Date> dateOfJulian(double julian);

/// From and to the current date format. A four-digit year is read as such even with the century switch off.
double DateToJulian(std::string_view text);
std::string JulianToDate(double julian);

}  // namespace dbengine
