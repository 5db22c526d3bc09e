#include "dbengine/base/dates.h"
#include "dbengine/base/numbers.h"
#include "dbengine/base/strings.h"
#include "tests/dbengine/support/engine_test.h"

namespace dbengine {
namespace {

using Texts = EngineTest;

TEST_F(Texts, StoredNumbersAreRead) {
    const std::tuple<const char*, double, std::int64_t> cases[] = {
        {"", 0, 0},
        {"*****", 0, 0},
        {"  -12.75", -12.75, -12},
        {"+.1", 0.1, 0},
        {"1.5E+03", 1500, 1500},
        {"12abc", 12, 12},
        {"360610001001", 360610001001, 360610001001},
        {"9007199254740993", 9007199254740992.0, 9007199254740993},
        {"99999999999999999999", 1e20, INT64_MAX}};
    for (const auto& [text, number, integer] : cases) {
        EXPECT_EQ(parseNumber(text), number) << text;
        EXPECT_EQ(parseInteger(text), integer) << text;
    }
}

TEST_F(Texts, NumbersAreRoundedAsTheyAreWritten) {
    EXPECT_EQ(formatNumber(2.675, 6, 2), "  2.68");
    EXPECT_EQ(formatNumber(-99.996, 0, 2), "-100.00");
    EXPECT_EQ(formatNumber(-0.001, 0, 2), "0.00");
    EXPECT_EQ(formatNumber(1e20, 3, 0), "100000000000000000000");
    EXPECT_EQ(formatNumber(1 / 0.0, 3, 0), "***");
    EXPECT_EQ(formatDecimal("0012345678901234567890.99", 0, Rounding::TowardZero), "12345678901234567890");
}

TEST_F(Texts, TypedNumbersFollowTheSeparators) {
    EXPECT_EQ(StrToIntDb(" +1,234 kg"), 1234);
    EXPECT_EQ(StrToIntDb("99999"), 32767);
    EXPECT_EQ(StrToIntDb("-40000"), -32768);
    EXPECT_EQ(StrToIntDb("12.5"), 12);
    EXPECT_EQ(ValInt("-12.7"), -12);
    const auto cleaned = [](std::string text) {
        CleanNumStr(text);
        return text;
    };
    EXPECT_EQ(cleaned("$ -1,234.50"), "-1234.50");
    EXPECT_EQ(cleaned("- .5"), "-0.5");
    EXPECT_EQ(cleaned("7. 5"), "7");
    EXPECT_EQ(cleaned("-"), "");
    dateSettings.decimalSeparator = ',';
    EXPECT_EQ(cleaned("1.234,5"), "1234.5");
    EXPECT_EQ(FloatToStrDb(6, 2, 1.5), "  1,50");
}

TEST_F(Texts, PartsAreFoundAndCounted) {
    EXPECT_EQ(Occurs("aa", "aaaaa"), 2);
    EXPECT_EQ(PosN(-1, "a", "banana"), 6);
    EXPECT_EQ(PosN(2, "a", "banana"), 4);
    EXPECT_EQ(PosN(4, "a", "banana"), 0);
    EXPECT_EQ(PosN(0, "a", "banana"), 0);
    EXPECT_EQ(PosNoCase("\xC9t\xE9", "l'\xE9T\xC9"), 3);
}

TEST_F(Texts, OnlyWholeWordsAreRemoved) {
    std::string text = " data exclusive alias x ";
    EXPECT_TRUE(RemoveWord(" EXCLUSIVE", text));
    EXPECT_EQ(text, "DATA ALIAS X");
    text = "data exclusive2 ";
    EXPECT_FALSE(RemoveWord(" EXCLUSIVE", text));
    EXPECT_EQ(text, "DATA EXCLUSIVE2");
}

TEST_F(Texts, ACharacterBeyondAsciiIsConvertedWhereverItStands) {
    for (int before = 0; before < 20; ++before) {
        EXPECT_EQ(AnsiToOemStr(Spaces(before) + "\xE9   "), Spaces(before) + "\x82   ");
    }
}

}  // namespace
}  // namespace dbengine
