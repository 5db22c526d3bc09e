#include "dbengine/expression/expression.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "dbengine/area/conditions.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/use.h"
#include "dbengine/base/dates.h"
#include "dbengine/base/error.h"
#include "dbengine/base/strings.h"
#include "dbengine/memo/memo.h"
#include "dbengine/table/create.h"
#include "tests/support/folders.h"

namespace {
thread_local long allocations = 0;
}

// Only the count is new: the memory still comes from, and goes back to, the library's own operators.
void* operator new(std::size_t size) {
    ++allocations;
    return ::operator new (size, std::align_val_t{alignof(std::max_align_t)});
}
void operator delete(void* memory) noexcept { ::operator delete (memory, std::align_val_t{alignof(std::max_align_t)}); }
void operator delete(void* memory, std::size_t) noexcept { ::operator delete(memory); }

namespace dbengine {
namespace {

using testing::HasSubstr;

class Expressions : public testing::Test {
protected:
    Expressions() {
        InitWorkAreas();
        ParserInit();
        MemoInit();
        SetAutoErrorCheck(false);
        dateSettings = {.centuryPivot = 1956};
        open("people", {{"NAME", 'C', 10},
                        {"AGE", 'N', 3},
                        {"AMOUNT", 'N', 8, 2},
                        {"RATE", 'F', 10, 4},
                        {"BORN", 'D'},
                        {"DATE", 'D'},
                        {"FLAG", 'L'},
                        {"NOTES", 'M'}});
        append({"SMITH", " 42", "  -12.50", "    0.1234", "19400229", "", "y"});
    }
    ~Expressions() override { CloseAllAreas(); }

    void open(const std::string& name, const std::vector<TDbfFieldDesc>& fields) {
        ASSERT_TRUE(CreateDBF(folder_ / name, fields));
        ASSERT_TRUE(UseTable({.fileName = folder_ / name, .exclusive = true}));
    }

    static void append(const std::vector<std::string>& stored) {
        ClearRecord();
        int field = 0;
        for (const std::string& text : stored) currentArea()->UserRec.setText(++field, text);
        Append();
    }

    static double numberOf(const std::string& text) {
        const auto expression = AssignExpr(text);
        return expression && expression->type == 'N' ? Evaluate(*expression).number : NAN;
    }

    test::TemporaryFolder folder_;
};

TEST_F(Expressions, GiveNumbers) {
    const std::pair<std::string, double> cases[] = {
        {"1 + 2 * 3", 7},
        {"10 - 4 - 3", 3},
        {"12 / 3 / 2", 2},
        {"2 ^ 3 ** 2", 64},
        {"-2 ^ 2", 4},
        {"2 * 3 ^ 2", 18},
        {"0 ^ 2", 0},
        {"- -+3", 3},
        {"1e3 + 2.", 1002},
        {"1E-1", 0},
        {"age\t+ Amount", 29.5},
        {"RATE", 0.1234},
        {"people->AGE", 42},
        {"ABS(AMOUNT)", 12.5},
        {"INT(-7.9)", -7},
        {"MAX(1, 2) + MIN(10, 20)", 12},
        {"ROUND(2.567, 2)", 2.56},
        {"ROUN(-2.567, 1)", -2.5},
        {"ROUND(7.9, 0)", 7},
        {"ROUND(7.9, 1E99)", 7.9},
        {"MOD(7, -3)", 1},
        {"MOD(-7, 3)", -1},
        {"MOD(7.9, 3)", 1},
        {"MOD(-1E99, -1)", 0},
        {"ASC('\xE9')", 233},
        {"ASC('')", 0},
        {"AT('IT', NAME)", 3},
        {"AT('', NAME)", 0},
        {"AT('x', NAME)", 0},
        {"LEN (NAME)", 10},
        {"LEN(SPACE(200) + SPACE(200))", 255},
        {"LEN(REPLICATE('abc', 1E9))", 255},
        {"LEN(STUFF(SPACE(250), 3, 0, NAME))", 255},
        {"LEN(SPACE(250) - SPACE(9))", 255},
        {"LEN(STR(1E300, 999, 999))", 255},
        {"VAL(' -1.5kg ')", -1.5},
        {"VAL('kg')", 0},
        {"RECNO()", 1},
        {"YEAR(BORN)", 1940},
        {"MONTH(BORN)", 2},
        {"DAY(BORN + 1)", 1},
        {"DOW(BORN)", 5},
        {"YEAR(DATE) + DOW(DATE)", 0},
        {"CTOD('03/01/1941') - BORN", 366},
        {"DATE() - DATE", -1e100},
        {"YEAR(DATE())", today().year},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(numberOf(text), number) << text;
    EXPECT_FALSE(failed());
}

TEST_F(Expressions, GiveTextsDatesAndTruths) {
    const std::pair<std::string, std::string> cases[] = {
        {"NAME + \"it's\"", "SMITH     it's"},
        {"'AB   ' - 'CD'", "ABCD   "},
        {"'   ' - 'CD'", "CD   "},
        {"LOWER(NAME) + NAME", "smith     SMITH     "},
        {"uppe('caf\xE9')", "CAF\xC9"},
        {"LTRIM('  a ') + RTRIM(' b  ') + TRIM('  ')", "a  b"},
        {"CHR(321) + CHR(0)", "A"},
        {"LEFT(NAME, 2) + LEFT('x', 9) + LEFT('y', -1)", "SMx"},
        {"RIGHT('abc', 2) + RIGHT('x', 9) + RIGHT('y', 0)", "bcx"},
        {"SUBSTR(NAME, 2, 3)", "MIT"},
        {"SUBS('abc', -5, 2) + SUBST('abc', 3, 9) + SUBSTR('abc', 4, 1)", "abc"},
        {"REPLI(UPPER('ab'), 2) + REPL('x', -1) + SPACE(2) + SPACE(-2)", "ABAB  "},
        {"STUFF('abcde', 2, 2, 'XYZ')", "aXYZde"},
        {"STUFF('ab', 0, 9, 'X') + STUFF('cd', 9, 1, 'Y')", "XabcdY"},
        {"IIF(FLAG, UPPER('a'), 'b') + IIF(.F., 'c', LOWER('D'))", "Ad"},
        {"STR(3.14159, 8, 2)", "    3.14"},
        {"STR(123456, 3)", "***"},
        {"STR(2.5)", "         3"},
        {"SOUNDEX('Ashcraft') + SOUN('lee') + SOUNDEX('Ro-bert') + SOUNDEX('Pfister') + SOUNDEX('')",
         "A226L000R163P2360000"},

        {"BORN", "02/29/40"},
        {"DTOS(1 + BORN)", "19400301"},
        {"DTOS(DATE + 1)", "        "},
        {"DTOC(DATE)", "  /  /  "},
        {"DTOS(CTOD('02/29/24')) + DTOS(CTOD('02/30/24'))", "20240229        "},
        {"DTOS(BORN - 1E6)", "        "},
        {"CDOW(BORN) + CMON(BORN)", "Thursday February "},
        {"MIN(DATE, BORN)", "02/29/40"},

        {"NAME = 'SMITH'", ".T."},
        {"NAME == 'SMITH'", ".F."},
        {"NAME <> 'SMITH'", ".T."},
        {"NAME = ''", ".F."},
        {"'SM' = NAME", ".F."},
        {"'MI' $ NAME", ".T."},
        {"'' $ NAME", ".F."},
        {"'AB' < 'ABC'", ".T."},
        {"'\xE9' > 'z'", ".T."},
        {"'a' >= 'a' .AND. 'a' <= 'a'", ".T."},
        {"AGE # 42", ".F."},
        {"AGE >= 42 .and. AGE <= 42 .and. AGE = 42", ".T."},
        {"DATE > BORN", ".T."},
        {"BORN < BORN + 1", ".T."},
        {".T. .OR. .T. .AND. .F.", ".T."},
        {".NOT. .T. .AND. .F.", ".F."},
        {"(FLAG).AND.(.T.)", ".T."},
        {".T. = 'a' $ 'ab'", ".T."},
        {"1 < 2 = 3 < 4", ".T."},
        {"FLAG <> DELE()", ".T."},

        {"AMOUNT", "  -12.50"},
        {"AMOUNT * 2", "       -25.00"},
        {"RATE", "    0.1234"},
        {"AGE", " 42"},
        {"1 * RATE", "      0.12"},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(EvalStr(text), value) << text;
    EXPECT_FALSE(failed());
}

TEST_F(Expressions, RefuseWhatIsWrongAndSayWhy) {
    const std::string syntax = "Syntax error";
    const std::string inOperator = "PARSER:Type mismatch in expression ";
    const std::string inFunction = "PARSER:Type mismatch in function ";
    const std::pair<std::string, std::string> cases[] = {
        {"", syntax},
        {"NOSUCH", syntax},
        {"'open", syntax},
        {"1 2", syntax},
        {"(1", syntax},
        {".5", syntax},
        {"1 ! 2", syntax},
        {"FLAG.AND.FLAG", syntax},
        {"SUBSTR(NAME, 2)", syntax},
        {"LEN(NAME,)", syntax},
        {"RECNO", syntax},
        {"SUB('a', 1, 1)", syntax},
        {"UPPERS('a')", syntax},
        {"NAME(1)", syntax},
        {"OTHER->NAME", syntax},
        {"PEOPLE->NOSUCH", syntax},
        {".AND .T.", syntax},
        {".NOT. AGE = 3", inOperator + "\".NOT.\""},
        {"NOTES + 'x'", inOperator + "\"+\""},
        {"BORN = '1'", inOperator + "\"=\""},
        {"FLAG # 1", inOperator + "\"<>\""},
        {"1 == 1", inOperator + "\"==\""},
        {"-NAME", inOperator + "\"Unary -\""},
        {"2 ^ NAME", inOperator + "\"** or ^\""},
        {"IIF(FLAG, 1, 2)", inFunction + "\"IIF\""},
        {"UPPE(1)", inFunction + "\"UPPER\""},
        {"MAX(1, BORN)", inFunction + "\"MAX\""},
        {std::string(200, '('), "Parser_stack_overflow"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_FALSE(AssignExpr(text)) << text;
        EXPECT_EQ(errorState.DbfError, 351) << text;
        EXPECT_THAT(errorState.DbfErrorText, HasSubstr("Error in expression : " + message + "\r\n")) << text;
    }
    EXPECT_TRUE(AssignExpr("1" + Spaces(255)));
    EXPECT_FALSE(failed()) << "a compile clears the last one's error";
    EXPECT_FALSE(AssignExpr("1" + Spaces(255) + "1"));
    EXPECT_EQ(errorState.DbfError, 360);
}

TEST_F(Expressions, QuoteTheTextUpToTheError) {
    AssignExpr("1 +");
    EXPECT_EQ(TakeErrorDetail(), "Error in expression : Syntax error\r\n[1 +]\r\n [AssignExpr]");
    AssignExpr("1 ?" + Spaces(60));
    EXPECT_THAT(TakeErrorDetail(), HasSubstr("\n[1 ?" + Spaces(48) + "...]\r"));
    AssignExpr("1" + Spaces(60) + "? 2");
    EXPECT_THAT(TakeErrorDetail(), HasSubstr("\n[..." + Spaces(50) + "?...]\r"));
}

TEST_F(Expressions, AreCheckedAsKeysAndConditionsWithoutAnError) {
    SetAutoErrorCheck(true);
    SetRaiseOnError(true);
    const std::tuple<std::string, int, int> cases[] = {{"NAME  ", 0, 362},
                                                       {"DELETED()", 361, 0},
                                                       {"NOTES", 361, 362},
                                                       {"  ", 359, 359},
                                                       {"NAME +", 351, 351},
                                                       {Spaces(217) + "FLAG", 360, 0},
                                                       {Spaces(253) + "FLAG", 360, 360}};
    for (const auto& [text, asKey, asCondition] : cases) {
        EXPECT_EQ(CheckKeyExpr(text), asKey) << text;
        EXPECT_EQ(CheckLogicalExpr(text), asCondition) << text;
    }
    EXPECT_FALSE(failed());
}

TEST_F(Expressions, AnnounceAWidthOnlyWhereItIsFixed) {
    const std::pair<std::string, int> cases[] = {
        {"NAME", 10}, {"NAME + NAME", 0}, {"BORN", 8}, {"FLAG", 1}, {"(NOTES)", 256}};
    for (const auto& [text, width] : cases) EXPECT_EQ(AssignExpr(text)->width, width) << text;
}

TEST_F(Expressions, ReportFailuresWhileRunning) {
    for (const std::string text : {"10 / 0", "MOD(10, 0.5)"}) {
        EXPECT_EQ(numberOf(text), 1e250);
        EXPECT_EQ(errorState.DbfError, 358);
        EXPECT_EQ(EvalStr(text), std::string(13, '*'));
    }
    EXPECT_EQ(SEvaluate(nullptr), "");
    EXPECT_EQ(errorState.DbfError, 357);
}

TEST_F(Expressions, WriteAndReadDatesInEveryFormat) {
    const std::string pictures[] = {"02/29/1940", "1940.02.29", "29/02/1940", "29-02-1940", "29.02.1940",
                                    "29.02.1940", "29.02.1940", "29.02.1940", "29/02/1940"};
    dateSettings.CenturyOn = true;
    for (int format = American; format <= Russian; ++format) {
        SetDateFormat(format);
        EXPECT_EQ(EvalStr("DTOC(BORN)"), pictures[format]);
        EXPECT_EQ(EvalStr("CTOD(DTOC(BORN)) = BORN"), ".T.") << format;
    }
}

TEST_F(Expressions, ReadAnAliasWhereverItIsAndOtherFieldsFromTheSelectedArea) {
    const auto expression = AssignExpr("NAME + PEOPLE->NAME + STR(AGE, 2)");
    Select(2);
    open("towns", {{"TOWN", 'C', 4}});
    EXPECT_EQ(SEvaluate(expression.get()), "          SMITH      0") << "an empty table reads as blank";
    append({"Rome"});
    EXPECT_EQ(SEvaluate(expression.get()), "RomeSMITH      0");
    CloseAllAreas();
    EXPECT_EQ(SEvaluate(expression.get()), Spaces(21) + "0");
    EXPECT_EQ(EvalStr("UPPER('no table')"), "NO TABLE");
}

TEST_F(Expressions, ReadBlanksAtTheEndOnlyWhenAskedTo) {
    currentArea()->AtEof = true;
    EXPECT_EQ(EvalStr("NAME"), "SMITH     ");
    expressionSettings.blankAtEof = true;
    EXPECT_EQ(EvalStr("NAME + DTOS(BORN) + STR(AGE, 1)"), Spaces(18) + "0");
}

TEST_F(Expressions, JoinTheLinesOfAMemoUpTo255Characters) {
    currentArea()->UserRec.setMemoBlock(8, MemoHooks.MemoAdd("one\r\ntwo\r\n" + std::string(400, 'x')));
    Replace();
    Select(2);
    EXPECT_EQ(EvalStr("PEOPLE->NOTES"), "onetwo" + std::string(249, 'x'));
    EXPECT_EQ(SelectedArea(), 2);
}

TEST_F(Expressions, FilterATable) {
    append({"JONES", " 50"});
    append({"SMYTHE", " 31"});
    append({"SMALL", " 30"});
    Set_Filter_To("AGE > 30 .AND. NAME = 'SM'");
    EXPECT_EQ(countVisible(), 2);
}

TEST_F(Expressions, AllocateNothingForARecord) {
    const auto expression = AssignExpr(
        "UPPER(NAME - SOUNDEX(NAME)) + STR(AMOUNT / 3, 30, 12) + DTOC(CTOD('01/02/2003')) + DTOS(BORN) + CDOW(BORN) + "
        "STUFF(REPLICATE(NAME, 3), 2, 2, IIF(FLAG, NAME, ''))");
    Evaluate(*expression);
    const long before = allocations;
    Evaluate(*expression);
    EXPECT_EQ(allocations, before);
}

}  // namespace
}  // namespace dbengine
