#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dbengine/base/calendar.h"

// Dates as texts. A "picture" is a date in the current national format; the "internal form" is MM/DD/YY or MM/DD/YYYY.

namespace dbengine {

enum DateFormat : int { American, Ansi, British, Italian, French, German, Spanish, FrenchCanadian, Russian };

struct DateSettings {
    int DateFormatType = American;
    /// Pictures carry four-digit years.
    bool CenturyOn = false;
    /// The first of the hundred years that a two-digit year can mean.
    int centuryPivot = today().year - 70;
    char decimalSeparator = '.';
    char thousandsSeparator = ',';
};

inline DateSettings dateSettings;

/// Chooses the picture; an unknown type means `American`.
void SetDateFormat(int type);
/// The format for a locale name such as "fr_CA.UTF-8", or for the user's locale.
int LocaleDateFormat(std::string_view locale);
int LocaleDateFormat();
/// Takes the picture and the number separators from the user's locale.
void InitDateFormat();

/// The current picture as a pattern ("MM/dd/yy", "dd.MM.yyyy") and its separator, for the program's own date texts.
std::string shortDateFormat();
char dateSeparator();

/// The century (1900, 2000) that a two-digit year belongs to, and its first two digits.
int CenturyOf(std::string_view year);
std::string CenturyStr(std::string_view year);
/// Widens a year to four digits when `CenturyOn` is set.
std::string ExpandYear(std::string_view year);

/// The picture of no date, such as "  /  /  ".
std::string BlankDate(int type = dateSettings.DateFormatType);

void DateToPicture(std::string& date);
void PictureToDate(std::string& date);

/// True for a real or a blank date, which is then handed back as a tidy picture.
bool ValidDate(std::string& date);

/// The day that a picture names; none when it is blank or no date. A four-digit year is kept whatever `CenturyOn`.
std::optional<Date> dateOfPicture(std::string_view picture);
/// The picture of a day, or the blank picture.
std::string pictureOf(std::optional<Date> date);

/// Picture to YYYYMMDD (eight blanks for a blank or invalid one), and back.
std::string DateDtos(std::string_view picture);
std::string DtosDate(std::string_view stored);

/// 1 for Sunday to 7 for Saturday; 0 for no date.
int DateDow(std::string_view picture);
/// Each is 0 when its part is no number. `DateYear` is the year as written.
int DateMonth(std::string_view picture);
int DateDay(std::string_view picture);
int DateYear(std::string_view picture);

/// Names in the language of the date format: padded to the language's width, in its OEM code page. Outside 1..7 and
/// 1..12 they are ten and nine blanks. The views stay valid for the whole run.
std::string_view dayName(int weekday);
std::string_view monthName(int month);
std::string DateCdow(std::string_view picture);
std::string DateCmonth(std::string_view picture);

}  // namespace dbengine
