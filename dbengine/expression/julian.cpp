#include "dbengine/expression/julian.h"

#include <algorithm>

#include "dbengine/base/dates.h"

namespace dbengine {
namespace {

constexpr int firstDay = 1721426;
constexpr int lastDay = 5373484;
constexpr std::size_t longestPicture = 10;

}  // namespace

double julianOf(std::optional<Date> date) { return date && date->year >= 1 ? julianDay(*date) : blankJulian; }

std::optional<Date> dateOfJulian(double julian) {
    if (!(julian >= firstDay && julian < lastDay + 1)) return std::nullopt;
    return dateOfJulianDay(static_cast<int>(julian));
}

double DateToJulian(std::string_view text) { return julianOf(dateOfPicture(text.substr(0, longestPicture))); }

std::string JulianToDate(double julian) {
    std::string picture = pictureOf(dateOfJulian(julian));
    // Unlike the rest of the engine, expressions write Russian dates with slashes, and stored keys hold them so.
    if (dateSettings.DateFormatType == Russian) std::ranges::replace(picture, '.', '/');
    return picture;
}

}  // namespace dbengine
