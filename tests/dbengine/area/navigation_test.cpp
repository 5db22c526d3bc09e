#include "dbengine/area/navigation.h"

#include "dbengine/area/conditions.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/search.h"
#include "tests/dbengine/support/engine_test.h"

namespace dbengine {
namespace {

class Navigation : public EngineTest {
protected:
    Navigation() {
        create("t.dbf", {{"NAME", 'C', 8}, {"N", 'N', 14, 1}, {"BORN", 'D'}, {"NOTE", 'M'}},
               {{"Smith", "1.5", "19400309", ""},
                {"SMITHERS", "2.0", "20400309", "first\r\nsecond line"},
                {"Jones", "5000000000.0", "", ""},
                {"Smith", "4.0", "19400309", ""},
                {"\xC9mile", "", "", "caf\x82"}});
    }

    /// The record number, with "<" at the beginning and ">" at the end.
    static std::string cursor() { return (dBOF() ? "<" : "") + std::to_string(RecNo()) + (dEOF() ? ">" : ""); }
    static void erase(std::int32_t recNo) {
        Go(recNo);
        DeleteRec();
    }
};

TEST_F(Navigation, TheEndsStopTheCursor) {
    Skip(-1);
    Skip(-1);
    EXPECT_EQ(cursor(), "<1");
    Skip(9);
    EXPECT_EQ(cursor(), "6>");
    EXPECT_TRUE(user().isBlank(1));
    Skip(1);
    EXPECT_EQ(takeError(), "212: Database \"t.dbf\" is past EOF. [SKIP]");
    Skip(-2);
    EXPECT_EQ(cursor(), "4");
    EXPECT_FALSE(GoValid(6));
    Go(0);
    EXPECT_EQ(takeError(), "212: Invalid record number = 0 Database \"t.dbf\" [GO]");
    EXPECT_EQ(cursor(), "6>");

    create("empty.dbf", {{"A", 'L'}});
    EXPECT_EQ(cursor(), "<0>");
    Skip(-1);
    EXPECT_EQ(takeError(), "212: Database \"empty.dbf\" is empty. [SKIP]");
}

TEST_F(Navigation, HiddenRecordsAreLeft) {
    SetIgnoreDel(true);
    EXPECT_FALSE(MoveOffRecord());
    for (const auto& [recNo, then] : {std::pair{2, "3"}, {5, "4"}, {4, "3"}, {1, "3"}, {3, "<6>"}}) {
        erase(recNo);
        EXPECT_TRUE(MoveOffRecord());
        EXPECT_EQ(cursor(), then);
    }
    GoBottom();
    EXPECT_EQ(cursor(), "<6>");
}

TEST_F(Navigation, AWhileConditionBoundsTheRun) {
    Go(3);
    Set_While_ToCB([](int) { return RecNo() == 2 || RecNo() == 3; });
    SetToBegin();
    EXPECT_EQ(cursor(), "2");
    Skip(-3);
    EXPECT_EQ(cursor(), "<2");
    EXPECT_EQ(countVisible(), 2);
    Go(2);
    SetToEnd();
    EXPECT_EQ(cursor(), "3");
    Skip(5);
    EXPECT_EQ(cursor(), "4>");
    Set_While_ToCB(nullptr);
    EXPECT_EQ(cursor(), "4");
    Set_While_To("N > 1");
    EXPECT_EQ(takeError(), "220: VKParser unit not linked in. [Set_While_To]");
}

TEST_F(Navigation, ARelationFollowsEachMoveButMayNotMoveItsOwnTable) {
    std::vector<int> seen;
    SetRelationCB([&] {
        seen.push_back(RecNo());
        Select(7);
    });
    Skip(2);
    GoBottom();
    Go(2);
    EXPECT_THAT(seen, testing::ElementsAre(1, 3, 5, 2));
    EXPECT_EQ(SelectedArea(), 1);
    SetRelationCB([] { Skip(1); });
    EXPECT_EQ(takeError(), "224: t.dbf");
}

TEST_F(Navigation, CountComparesStoredTextHiddenOrNot) {
    erase(1);
    SetIgnoreDel(true);
    const std::tuple<const char*, FieldValue, int> cases[] = {
        {"name", "Smi", 2},
        {"name nocase", "smi ", 3},
        {"NAME EXACT", "Smith", 0},
        {"NAME EXACT", "Smith   ", 2},
        {"NAME CONTAINED NOCASE", "e", 3},
        {"NAME NOCASE", "\xE9MI", 1},
        {"N", std::int64_t{5000000000}, 1},
        {"N", 1.5, 1},
        {"BORN", Date{1940, 3, 9}, 2},
        {"NOTE NOCASE", "OND L", 1},
        {"NOTE", "f\xE9", 1},
    };
    for (const auto& [spec, value, count] : cases) EXPECT_EQ(Count(spec, value), count) << spec << typedText(value);
    EXPECT_EQ(RecNo(), 1);
    Count("nome exact", "x");
    EXPECT_EQ(takeError(), "220: Unrecognized field name [Locate/Count/Sum(NOME)]");
}

TEST_F(Navigation, LocateContinuesUntilNothingIsLeft) {
    Locate("NAME", "Smith");
    EXPECT_EQ(cursor(), "1");
    Continue();
    EXPECT_EQ(cursor(), "4");
    Continue();
    EXPECT_EQ(cursor(), "6>");
    Continue();
    EXPECT_EQ(takeError(), "220: Call to CONTINUE not preceeded by call to LOCATE. [Continue]");
}

TEST_F(Navigation, LocateFieldsWantsAllOnOneVisibleRecord) {
    erase(1);
    SetIgnoreDel(true);
    Go(3);
    const std::vector<FieldValue> values = {"smith", Date{1940, 3, 9}};
    EXPECT_FALSE(LocateFields("NAME;BORN", values, false, true, true));
    EXPECT_TRUE(LocateFields("NAME;BORN", values, true, true, false));
    EXPECT_EQ(cursor(), "3");
    EXPECT_TRUE(LocateFields("NAME; BORN", values, true, true, true));
    EXPECT_EQ(cursor(), "4");
}

TEST_F(Navigation, SumRespectsConditions) {
    Go(4);
    EXPECT_EQ(Sum("n"), 5000000007.5);
    Set_Filter_ToCB([](int) { return user().stored(1).starts_with("S"); });
    EXPECT_EQ(Sum("n"), 7.5);
    EXPECT_EQ(cursor(), "4");
    Sum("name");
    EXPECT_EQ(takeError(), "220: Cannot sum non-numeric data [SUM(name)]");
}

TEST_F(Navigation, SearchFindsTextWithinOneFieldOfAVisibleRecord) {
    const auto search = [](std::string_view text, int field, bool fromTop) {
        Search(text, field, fromTop);
        return cursor() + "." + std::to_string(field);
    };
    EXPECT_EQ(search("0309", 0, false), "2.3");
    EXPECT_EQ(search("1.51940", 0, true), "2.0");
    EXPECT_EQ(search("4", 2, true), "4.2");
    Set_Filter_ToCB([](int) { return RecNo() != 1; });
    EXPECT_EQ(search("mith", 99, true), "2.1");
    EXPECT_EQ(search("jones", 0, false), "3.1");
    EXPECT_EQ(search("jones", 0, false), "3.0");
}

}  // namespace
}  // namespace dbengine
