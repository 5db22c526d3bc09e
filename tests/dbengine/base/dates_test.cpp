#include "dbengine/base/dates.h"

#include "tests/dbengine/support/engine_test.h"

namespace dbengine {
namespace {

using Dates = EngineTest;

TEST_F(Dates, EveryFormatWritesAndReadsItsPicture) {
    const std::string pictures[] = {"03/09/1940", "1940.03.09", "09/03/1940", "09-03-1940", "09.03.1940",
                                    "09.03.1940", "09.03.1940", "09.03.1940", "09.03.1940"};
    dateSettings.CenturyOn = true;
    for (int type = American; type <= Russian; ++type) {
        SetDateFormat(type);
        EXPECT_EQ(DtosDate("19400309"), pictures[type]);
        EXPECT_EQ(DateDtos(pictures[type]), "19400309");
        std::string text = pictures[type];
        PictureToDate(text);
        EXPECT_EQ(text, "03/09/1940");
        DateToPicture(text);
        EXPECT_EQ(text, pictures[type]);
        EXPECT_EQ(DtosDate("        "), BlankDate());
    }
    EXPECT_EQ(BlankDate(Ansi), "    .  .  ");
    SetDateFormat(9);
    EXPECT_EQ(shortDateFormat(), "MM/dd/yyyy");
}

TEST_F(Dates, TwoDigitYearsTurnAtThePivot) {
    EXPECT_EQ(DateDtos("12/31/55"), "20551231");
    EXPECT_EQ(DateDtos("01/01/56"), "19560101");
    EXPECT_EQ(DateDtos("01/01/1940"), "19400101");
    dateSettings.CenturyOn = true;
    EXPECT_EQ(ExpandYear("55"), "2055");
    EXPECT_EQ(ExpandYear("7"), "0007");
}

TEST_F(Dates, ValidationTidiesRealDatesAndRefusesOthers) {
    const std::pair<std::string, std::string> valid[] = {{"02/29/24", "02/29/24"},
                                                         {" 2/9/24 ", "02/09/24"},
                                                         {"12/25/2024", "12/25/24"},
                                                         {"", "  /  /  "},
                                                         {"  /  /  ", "  /  /  "}};
    for (auto [text, tidy] : valid) {
        EXPECT_TRUE(ValidDate(text)) << text;
        EXPECT_EQ(text, tidy);
    }
    for (std::string text :
         {"02/29/23", "02/29/1900", "04/31/24", "13/01/24", "00/01/24", "01/01/2", "x1/01/24", "20240101"}) {
        EXPECT_FALSE(ValidDate(text)) << text;
    }
}

TEST_F(Dates, NamesKeepTheirPaddingAndCodePage) {
    EXPECT_EQ(DateDow("01/01/00"), 7);
    EXPECT_EQ(DateCmonth("05/01/00"), "May      ");
    EXPECT_EQ(DateCdow(BlankDate()), "          ");
    SetDateFormat(German);
    EXPECT_EQ(DateCdow("05.01.00"), "Mittwoch  ");
    EXPECT_EQ(DateCmonth("05.03.00"), "M\x84rz     ");
    SetDateFormat(Russian);
    EXPECT_EQ(DateCmonth("05.05.00"), "\x8C\xA0\xA9     ");
}

TEST_F(Dates, TheLocaleChoosesTheFormat) {
    const std::pair<const char*, int> cases[] = {
        {"en_US.UTF-8", American}, {"en_AU", British}, {"fr_CA.UTF-8", FrenchCanadian},
        {"fr_BE@euro", French},    {"de_CH", German},  {"ru_RU", Russian},
        {"ja_JP", American},       {"C", American}};
    for (const auto& [locale, type] : cases) EXPECT_EQ(LocaleDateFormat(locale), type) << locale;
}

TEST_F(Dates, JulianDaysAndDatesCorrespond) {
    EXPECT_EQ(julianDay({2000, 1, 1}), 2451545);
    for (int day = julianDay({1, 1, 1}); day <= julianDay({9999, 12, 31}); day += 97) {
        ASSERT_EQ(julianDay(parseDate(formatDate(dateOfJulianDay(day))).value()), day);
    }
}

}  // namespace
}  // namespace dbengine
