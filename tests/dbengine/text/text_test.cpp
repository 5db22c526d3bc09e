#include "dbengine/area/conditions.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/pack.h"
#include "dbengine/area/use.h"
#include "dbengine/base/dates.h"
#include "dbengine/base/host.h"
#include "dbengine/text/export.h"
#include "dbengine/text/import.h"
#include "tests/dbengine/support/engine_test.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace dbengine {
namespace {

using namespace std::string_literals;

class TextFiles : public EngineTest {
protected:
    TextFiles() {
        create("t.dbf", {{"NAME", 'C', 5}, {"NOTE", 'M'}, {"X", 'N', 5, 1}, {"BORN", 'D'}, {"OK", 'L'}},
               {{"A\"\x82", "memo", "1.5", "19400309", "y"}, {"", "", "", "", ""}});
    }

    /// What importing `text` into an empty table of a C(4) and an N(3) field gives.
    Rows imported(const std::string& text, const std::function<void(const std::string&)>& import) const {
        os::writeFile(path("in.txt"), text);
        create("in.dbf", {{"A", 'C', 4}, {"N", 'N', 3}});
        import(path("in"));
        EXPECT_FALSE(failed()) << takeError();
        return rows();
    }
};

TEST_F(TextFiles, FixedAndDelimitedExportsAreExact) {
    DeleteRec();
    CopyToSDF(path("out"));
    EXPECT_EQ(bytesOf("out.TXT"), "A\"\x82           1  1.519400309y\r\n" + std::string(29, ' ') + "\r\n\x1A");
    GoTop();
    CopyToSDF(path("out delimited"));
    EXPECT_EQ(bytesOf("out.TXT"), "A\"\x82 MEMO   1.5 03/09/40 y\n\r none    /  /   \n\r\x1A");
    EXPECT_EQ(CopyToDelimitedText(path("out"), true), 2);
    EXPECT_EQ(bytesOf("out.TXT"), "\"NAME\",\"X\",\"BORN\",\"OK\"\r\n\"A\"\"\x82\",1.5,19400309,y\r\n\"\",,, \r\n\x1A");

    create("m.dbf", {{"A", 'L'}, {"M", 'M'}}, {{"T"}});
    CopyToDelimitedText(path("out"), false);
    EXPECT_EQ(bytesOf("out.TXT"), "T,\r\n\x1A");
}

TEST_F(TextFiles, EachMergeTargetHasItsLayout) {
    // é and ü, which the table stores as the OEM bytes 82h and 81h
    create("m.dbf", {{"A", 'C', 3}, {"N", 'N', 2}}, {{"skipped", "0"}, {"x\xE9\xFC", "7"}});
    const std::string quotedLine = "\"x\xE9\xFC\",\" 7\"\n\r\x1A";
    const std::string field = "\xDE\x31\4\0\4\0\x31\xDE\n"s;
    const std::string extended = "x\xC0\1\x29\xC0\xC0\1\x47\xC0";
    const std::pair<WordProcessorType, std::string> cases[] = {
        {WordPerfectA, extended + "\x12\n 7\5\n"},
        {WordPerfectB, "\xFFWPC\x1A\0\0\0\1\n\0\1\0\0\0\0\xFB\xFF"s + std::string(8, '\0') +
                           "\xDE\x62\4\0\4\0\x62\xDE"s + "A~N~~\xDE\x34\6\0\0\0\6\0\x34\xDE\x0C"s + extended + field +
                           " 7" + field + "\xDE\x34\6\0\x09\0\6\0\x34\xDE\x0C"s},
        {WordStar2000, "x\xE9\xFC, 7\n\r\x1A"},
        {WordStar60, "x\xE9\xFC 7\n\r\x1A"},
        {LeadingEdge, "x\xE9\xFC\\ 7\n\r\x1A"},
        {MSWord, "A,N\r\n" + quotedLine},
        {Excel, quotedLine},
    };
    for (const auto& [target, bytes] : cases) {
        Go(2);
        CopyToMerge(path("out"), target);
        EXPECT_EQ(bytesOf("out.TXT"), bytes) << target;
    }
    Go(2);
    CopyToMerge(path("out"), WordStar2000, [] { user().setText(1, "new"); });
    EXPECT_EQ(bytesOf("out.TXT"), "new, 7\n\r\x1A");
}

TEST_F(TextFiles, WordPerfectFindsTheLettersOfATableInUtf8) {
    os::writeFile(path("u.cpg"), "UTF-8");
    create("u.dbf", {{"A", 'C', 6}}, {{"x\xC3\xA9\xC3\xBC"}});
    CopyToMerge(path("out"), WordPerfectA);
    EXPECT_EQ(bytesOf("out.TXT"), "x\xC0\1\x29\xC0\xC0\1\x47\xC0\5\n");
}

TEST_F(TextFiles, AnExportHarmsNeitherTheTableNorAnOldFile) {
    CopyToSDF(path("T.dbf"));
    EXPECT_EQ(takeError(), "214: File: t.dbf is already in use. [CopyToSDF]");
    CopyToSDF(path("t.dbt"));
    EXPECT_EQ(takeError(), "32:  [CopyToSDF(t.dbt)]");
    os::writeFile(path("old.txt"), "old");
    {
        const test::FileFault fault(2);
        EXPECT_EQ(CopyToDelimitedText(path("old.txt"), false), 0);
    }
    EXPECT_EQ(takeError(), "101:  [CopyToDelimitedText(old.txt)]");
    EXPECT_EQ(bytesOf("old.txt"), "old");
}

TEST_F(TextFiles, FixedWidthLinesOfAnyLengthAreImported) {
    const auto import = [](const std::string& name) { AppendFromSDF(name); };
    EXPECT_EQ(imported("abcd 12 excess\r\r\nab\n\nlast  3", import),
              (Rows{{"abcd", "12"}, {"ab", ""}, {"", ""}, {"last", "3"}}));
    EXPECT_EQ(imported("ab\x1A"
                       "cd\n",
                       import),
              (Rows{{"ab", ""}}));
    EXPECT_EQ(imported("no\nyes\n\x1Ajunk",
                       [](const std::string& name) { AppendFromSDF(name, [] { return user().logical(1); }); }),
              (Rows{{"yes", ""}}));

    os::writeFile(path("in.txt"), "good\nab\rcd\n");
    AppendFromSDF(path("in"));
    EXPECT_EQ(takeError(), "266: SDF record does not end in LF. [AppendFromSDF(in.TXT)]");
    EXPECT_EQ(RecCount(), 2);
    AppendFromSDF(path("none"));
    EXPECT_EQ(takeError(), "2:  [AppendFromSDF(none.TXT)]");
    open(1, "in.dbf");
    ALock();
    AppendFromSDF(path("in"));
    EXPECT_EQ(takeError(), "5: File must be locked to append: in.dbf [AppendFromSDF(in.TXT)]");
}

TEST_F(TextFiles, DelimitedLinesOfOtherProgramsAreImported) {
    const std::pair<std::string, Rows> cases[] = {
        {" \"a,b\",\t42,excess\n\nc", {{"a,b", "42"}, {"c", ""}}}, {"a,1\rb,2\r\n\x1Ajunk", {{"a", "1"}, {"b", "2"}}},
        {std::string(100'000, 'x') + ",$7.9\n", {{"xxxx", "7"}}},  {"\"a\"\"b,c and more\",1\n", {{"a\"b,", "1"}}},
        {"\"5,1\nnext,2\n", {{"5,1", ""}, {"next", "2"}}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(imported(text,
                           [&](const std::string& name) {
                               EXPECT_EQ(AppendFromDelimitedFile(name, false), std::ssize(expected));
                           }),
                  expected);
    }
    EXPECT_EQ(AppendFromDelimitedFile(path("none"), false), 0);
}

TEST_F(TextFiles, ATablesOwnExportImportsBack) {
    dateSettings.decimalSeparator = ',';
    Fields fields = {{"M1", 'M'},    {"T", 'C', 9},    {"M2", 'M'}, {"M3", 'M'},
                     {"N", 'N', 20}, {"X", 'N', 7, 2}, {"D", 'D'},  {"L", 'L'}};
    Rows content = {{"", "\"a\",\"\"b\"", "", "", "12345678901234567891", "-123.45", "19400309", "T"},
                    {"", "a\nb\rc\x1A\xE9", "", "", "", "*******", "", "?"},
                    {"", "", "", "", "0", "", "00000000", ""}};
    for (int i = 0; i < 12; ++i) {
        fields.push_back({"WIDE" + std::to_string(i), 'C', 255});
        for (Row& row : content) row.emplace_back(255, i % 2 ? '"' : 'w');
    }
    Rows withMemo = content;
    withMemo[0][2] = "left behind";
    create("wide.dbf", fields, withMemo);
    CopyToSDF(path("fixed"));
    CopyToDelimitedText(path("delimited"), true);

    Zap();
    AppendFromSDF(path("fixed"));
    EXPECT_EQ(rows(), content);
    Zap();
    AppendFromDelimitedFile(path("delimited"), false);
    EXPECT_EQ(rows(), content);
}

TEST_F(TextFiles, WhatIsNoDateOrNumberImportsBlankAndEveryReaderTakesTheTable) {
    const Fields fields = {{"BORN", 'D'}, {"X", 'N', 6, 2}};
    const Rows expected = {{"", ""}, {"", "1.50"}, {"20240229", "-2.00"}, {"00000000", "7.00"}, {"", ""}};
    const std::string readByDbfread = "None None\nNone 1.5\n2024-02-29 -2.0\nNone 7.0\nNone None\n";
    const auto dbfread = [&](const std::string& name) {
        CloseSelectedArea();
        return test::python("import dbfread, sys\nfor r in dbfread.DBF(sys.argv[1]): print(*r.values())", {path(name)});
    };

    create("delimited.dbf", fields);
    os::writeFile(path("in.txt"), "20241399,abc\n99999999,1.5\n20240229,-2\n00000000,7x\n02/30/2024,\"\"\n");
    AppendFromDelimitedFile(path("in"), false);
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(dbfread("delimited.dbf"), readByDbfread);

    create("fixed.dbf", fields);
    os::writeFile(path("in.txt"), "20241399   abc\n99999999  1.50\n20240229 -2.00\n00000000  7.00\n2024-2-3 1,5.0\n");
    AppendFromSDF(path("in"));
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(dbfread("fixed.dbf"), readByDbfread);
}

TEST_F(TextFiles, NumbersThatOtherProgramsSqueezedInAndBlankOnesImportBack) {
    const Rows content = {{"1.23456789012e+010"}, {"-1.23456789012e-005"}, {""}, {"123456789.123456789"}};
    create("areas.dbf", {{"AREA", 'F', 19, 11}}, content);
    CopyToDelimitedText(path("out"), false);
    Zap();
    AppendFromDelimitedFile(path("out"), false);
    EXPECT_EQ(rows(), content);
}

TEST_F(TextFiles, ALongImportShowsAHundredSteps) {
    struct Counter : Progress {
        explicit Counter(int& count) : steps(count) {}
        void step() override {
            ++steps;
            Select(9);
        }
        int& steps;
    };
    int steps = 0;
    hostHooks.openProgress = [&](const std::string& caption) {
        EXPECT_EQ(caption, "Appending...");
        return std::make_unique<Counter>(steps);
    };
    std::string text;
    for (int i = 0; i < 20'000; ++i) text += "\"ab\",123\r\n";
    EXPECT_EQ(imported(text + "\x1A", [](const std::string& name) { AppendFromDelimitedFile(name, true); }),
              Rows(20'000, {"ab", "123"}));
    EXPECT_NEAR(steps, 100, 1);
}

}  // namespace
}  // namespace dbengine
