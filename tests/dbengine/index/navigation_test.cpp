#include "tests/dbengine/index/indexed_table.h"

namespace dbengine {
namespace {

using testing::HasSubstr;

class IndexNavigation : public IndexedTable {
protected:
    IndexNavigation() {
        append({"MILLER", 1.5, Date{1940, 5, 6}});
        append({"ADAMS", -5, Date{2040, 5, 6}});
        append({"MILL", 0});
        append({"ZOLA", 300, Date{1999, 1, 1}});
        append({"MILL\xA0", -0.5, Date{1999, 1, 1}});
        append({"ADAMS", 20, Date{1970, 1, 1}});
        index({{"NAME", "NAME"},
               {"DOWN", "NAME", "", true},
               {"AMOUNT", "AMOUNT"},
               {"BORN", "BORN"},
               {"RICH", "NAME", "AMOUNT > 1"},
               {"NONE", "NAME", "AMOUNT > 999"},
               {"ONCE", "NAME", "", false, true}});
    }

    static constexpr int end = 7;
};

TEST_F(IndexNavigation, FindsByPrefixExactlyAndNearby) {
    const struct {
        std::string tag;
        bool (*search)(std::string_view);
        std::string text;
        bool found;
        int record;
    } cases[] = {
        {"NAME", Find, "MIL", true, 3},
        {"NAME", Find, "ADAMS", true, 2},
        {"NAME", Find, "MILL\xA0", true, 5},
        {"NAME", Find, "B", false, end},
        {"NAME", Find, "ZZ", false, end},
        {"NAME", FindExactKey, "MILL", true, 3},
        {"NAME", FindExactKey, "MILLE", false, end},
        {"NAME", FindExactKey, "ZOLA      X", false, end},
        {"NAME", FindNearKey, "ZO", true, 4},
        {"NAME", FindNearKey, "B", false, 3},
        {"NAME", FindNearKey, "ZZ", false, 4},
        {"DOWN", Find, "MILL", true, 5},
        {"DOWN", FindExactKey, "MILL", true, 3},
        {"DOWN", FindNearKey, "B", false, 2},
        {"AMOUNT", Find, " 1.500", true, 1},
        {"AMOUNT", Find, "-.5", true, 5},
        {"AMOUNT", Find, "0", true, 3},
        {"AMOUNT", Find, "30", false, end},
        {"AMOUNT", FindNearKey, "-3", false, 5},
        {"BORN", Find, " 05/06/1940", true, 1},
        {"BORN", Find, "  /  /  ", true, 3},
        {"BORN", FindNearKey, "01/01/2000", false, 2},
        {"BORN", Find, "garbage", false, end},
        {"BORN", Find, "19991231", false, end},
        {"BORN", FindNearKey, "13/45/1999", false, end},
        {"AMOUNT", Find, "abc", false, end},
        {"RICH", Find, "ADAMS", true, 6},
        {"NONE", Find, "ADAMS", false, end},
    };
    for (const auto& [tag, search, text, found, record] : cases) {
        SCOPED_TRACE(tag + " " + text);
        SetOrderToTag(tag);
        EXPECT_EQ(search(text), found);
        EXPECT_EQ(Found(), found);
        EXPECT_EQ(RecNo(), record);
        EXPECT_EQ(dEOF(), record == end);
        EXPECT_FALSE(failed());
    }
}

TEST_F(IndexNavigation, FindPassesOverHiddenRecordsAndRunsTheRelationOnce) {
    Set_Filter_To("AMOUNT > 0");
    Records related;
    SetRelationCB([&] { related.push_back(RecNo()); });
    related.clear();
    EXPECT_TRUE(Find("ADAMS"));
    EXPECT_FALSE(FindExactKey("MILL"));
    EXPECT_FALSE(FindNearKey("B"));
    EXPECT_FALSE(Find(""));
    EXPECT_EQ(related, (Records{6, end, 1}));
    Skip(1);
    EXPECT_EQ(RecNo(), 4);
}

TEST_F(IndexNavigation, FindNeedsAnOrder) {
    Set_Order_To(0);
    EXPECT_EQ(errorOf([] { Find("A"); }), 254);
    CloseAllIndexes();
    EXPECT_THROW(Find("A"), EVarkelError);
    EXPECT_EQ(errorOf([] { Find("A"); }), 221);
    EXPECT_THAT(errorState.DbfErrorText, HasSubstr("Index not open. (DBF=" + table_ + ") [Find]"));
}

TEST_F(IndexNavigation, TurnsAroundAtBothEnds) {
    EXPECT_EQ(RecNo(), 2);
    Skip(-1);
    EXPECT_TRUE(dBOF());
    Skip(1);
    EXPECT_EQ(std::tuple(RecNo(), dBOF()), std::tuple(6, false));
    Skip(9);
    EXPECT_EQ(std::tuple(RecNo(), dEOF()), std::tuple(end, true));
    Skip(-2);
    EXPECT_EQ(std::tuple(RecNo(), dEOF()), std::tuple(5, false));
    EXPECT_EQ(walk("NONE"), Records{});
    EXPECT_TRUE(dBOF() && dEOF());
}

TEST_F(IndexNavigation, AWhileConditionEndsTheRunThatFindBegins) {
    Find("MILL");
    Set_While_To("NAME = 'MILL'");
    EXPECT_EQ(countVisible(), 3);
    Set_While_To("");
    EXPECT_EQ(std::tuple(RecNo(), dEOF()), std::tuple(4, false));
}

TEST_F(IndexNavigation, ANewOrderContinuesFromTheCurrentRecord) {
    Find("MILLER");
    SetOrderToTag("AMOUNT");
    EXPECT_TRUE(Found());
    Skip(1);
    EXPECT_EQ(RecNo(), 6);
    Set_Order_To(0);
    Skip(-1);
    EXPECT_EQ(RecNo(), 5);
    SetOrderToTag("RICH");
    EXPECT_EQ(std::tuple(RecNo(), dEOF()), std::tuple(end, true)) << "that tag doesn't hold the record";
    EXPECT_EQ(walk(""), (Records{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(walkBack(), (Records{6, 5, 4, 3, 2, 1}));
}

TEST_F(IndexNavigation, AChangedRecordIsFollowedToItsNewPlaceOrLeftForTheEnd) {
    SetOrderToTag("RICH");
    Go(6);
    replace({"N", 20});
    Skip(1);
    EXPECT_EQ(RecNo(), 4);
    replace({"ZOLA", 0});
    EXPECT_EQ(std::tuple(RecNo(), dEOF()), std::tuple(end, true));
    EXPECT_EQ(RecCount(), 6);
}

TEST_F(IndexNavigation, DeletingStaysOnARecordThatLeavesTheTag) {
    index({{"LIVE", "NAME", ".NOT. DELETED()"}});
    for (const auto& [deleted, step, neighbour] : {std::tuple(3, 1, 1), {1, -1, 6}, {4, -1, 5}, {5, 1, end}}) {
        Go(deleted);
        DeleteRec();
        EXPECT_EQ(RecNo(), deleted);
        Skip(step);
        EXPECT_EQ(RecNo(), neighbour);
    }
}

TEST_F(IndexNavigation, ARecordWithoutAnEntryInAUniqueTagIsNoError) {
    SetOrderToTag("ONCE");
    Go(2);
    replace({"BAKER"});
    Go(6);
    EXPECT_FALSE(failed());
    Skip(1);
    EXPECT_EQ(RecNo(), 2);
    Go(6);
    replace({"YOUNG"});
    EXPECT_FALSE(failed());
    EXPECT_EQ(walk(), (Records{2, 3, 1, 5, 6, 4}));
}

TEST_F(IndexedTable, RecordsReadInIndexOrderStayTrueThroughChanges) {
    std::vector<std::string> names;
    const auto nameFor = [](std::size_t seed) { return std::to_string(1000000000 + seed * 2654435761 % 1000000000); };
    index({{"T", "NAME"}});
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 1700; ++i) append({names.emplace_back(nameFor(names.size()))});
        for (std::size_t recNo = 1; recNo <= names.size(); recNo += 7) {
            Go(static_cast<std::int32_t>(recNo));
            replace({names[recNo - 1] = nameFor(recNo + 10000 * (round + 1))});
        }
        for (GoTop(); !dEOF(); Skip(1)) ASSERT_EQ(FieldToStr(1), names[RecNo() - 1]);
    }
}

TEST_F(IndexNavigation, HooksDescribeTheTagsBySlot) {
    SetOrderToTag("AMOUNT");
    Go(1);
    EXPECT_EQ(IndexHooks.IndexTagText(1), mdx_ + " [tag: AMOUNT]");
    EXPECT_EQ(IndexHooks.IndexKeyTextOfOrder()(), "     1.50");
    EXPECT_EQ(IndexHooks.IndexKeyTextOfTag(3)(), "MILLER    ");
    EXPECT_EQ(IndexHooks.IndexKeyTextOfTag(4)(), "05/06/40");
    EXPECT_FALSE(IndexHooks.IndexKeyTextOfTag(8));
    EXPECT_FALSE(IndexHooks.IndexTagAscending(2));
    Set_Order_To(0);
    EXPECT_EQ(IndexHooks.IndexKeyTextOfOrder()(), "Rec:         1");
}

}  // namespace
}  // namespace dbengine
