#include "dbengine/area/copy.h"
#include "dbengine/area/pack.h"
#include "dbengine/base/strings.h"
#include "dbengine/index/index_state.h"
#include "tests/dbengine/index/indexed_table.h"
#include "tests/support/faults.h"

namespace dbengine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using IndexCommands = IndexedTable;

TEST_F(IndexCommands, AnExactTagNameWinsOverAPrefix) {
    index({{"NAME2", "NAME"}, {"NAME", "NAME"}, {"AMOUNTOWED", "AMOUNT"}});
    const std::pair<std::string, int> cases[] = {{"name", 2}, {"NA", 1}, {" am ", 3}, {"", 0}, {"amountowed_more", 3}};
    for (const auto& [name, order] : cases) {
        EXPECT_TRUE(SetOrderToTag(name));
        EXPECT_EQ(CurrentOrder(), order) << name;
    }
    EXPECT_THROW(SetOrderToTag("NAMES"), EVarkelError);
    EXPECT_NO_THROW(Set_Order_To(4));
    EXPECT_EQ(errorState.DbfError, 220);
    EXPECT_EQ(CurrentTagName(), "AMOUNTOWED");
}

TEST_F(IndexCommands, NameTheirFilesAfterTheTable) {
    appendNames({"b", "A"});
    ASSERT_TRUE(IndexOnExpr("UPPER(NAME)", " other "));
    EXPECT_EQ(Mdx(), folder_ / "other.MDX");
    EXPECT_EQ(CurrentTagName(), "DUMMY_TAG");
    EXPECT_EQ(walk(), (Records{2, 1}));
    EXPECT_TRUE(SetIndexTo((folder_ / "OTHER.mdx").string()));

    EXPECT_FALSE(SetIndexTo(""));
    EXPECT_EQ(errorState.DbfError, 2);
    EXPECT_EQ(Mdx(), "");
    EXPECT_FALSE(IndexOnExpr("NAME", "PEOPLE.DBF")) << "that is the table";
    open(1, true);
    EXPECT_EQ(RecCount(), 2);
}

TEST_F(IndexCommands, ACopyOntoAnIndexedTableTakesAwayItsIndex) {
    appendNames({"b", "A"});
    const std::string other = folder_ / "other.dbf";
    CopyStruTo(other);
    index({{"BYNAME", "UPPER(NAME)"}});
    ASSERT_TRUE(os::findFile(mdx_));
    CloseAllAreas();

    ASSERT_TRUE(UseTable({.fileName = other, .exclusive = true}));
    CopyTo(table_);
    ASSERT_EQ(errorState.DbfError, 0) << LastErrorText();
    EXPECT_FALSE(os::findFile(mdx_));
    open(1, true);
    EXPECT_EQ(RecCount(), 0);
}

TEST_F(IndexCommands, ListTagsAndKeepThemThroughAReindex) {
    appendNames({"B", "A"});
    const auto lines = ElementsAre("A,F,F,AMOUNT", "", "NAME,T,T,NAME", "AMOUNT<20", "C,F,F,BORN", "");
    ASSERT_TRUE(MakeIndex(
        Tags{{"a", "AMOUNT"}, {"Name", "NAME", "AMOUNT<20", true, true}, {"C", "BORN", "  "}, {}, {"D", "NAME"}}, ""));
    EXPECT_EQ(MdxTagCount(), 0);
    EXPECT_THAT(TagsToStrings(""), lines);
    EXPECT_THAT(TagsToStrings("missing"), ElementsAre());

    SetIndexTo("");
    Set_Order_To(2);
    Reindex();
    EXPECT_EQ(CurrentTagName(), "NAME");
    EXPECT_THAT(IndexInfoList(), lines);
}

TEST_F(IndexCommands, PackAndZapRebuildTheIndex) {
    appendNames({"C", "B", "A"});
    const test::TemporaryFolder elsewhere;
    ASSERT_TRUE(IndexOnExpr("NAME", (elsewhere / "far").string()));
    Go(1);
    DeleteRec();
    ASSERT_TRUE(Pack());
    EXPECT_EQ(walk(), (Records{2, 1}));
    index({{"T", "NAME"}});
    ASSERT_TRUE(Zap());
    EXPECT_TRUE(dBOF() && dEOF());
    EXPECT_FALSE(Find("A"));
    appendNames({"Z", "Y"});
    EXPECT_EQ(walk(), (Records{2, 1}));
}

TEST_F(IndexCommands, APackThatFailsAtAnyStepLeavesTableAndIndexInStep) {
    appendNames({"gone", "B", "A", "C"});
    index({{"T", "NAME"}});
    Go(1);
    DeleteRec();
    FlushDbf();
    for (int nth = 1; RecCount() == 4; ++nth) {
        {
            const test::FileFault fault(nth, test::FileFault::FromThenOn);
            errorOf(Pack);
        }
        open(1, true);
        EXPECT_EQ(walk(), RecCount() == 4 ? (Records{3, 2, 4, 1}) : (Records{2, 1, 3})) << nth;
    }
}

TEST_F(IndexCommands, ABuildLeavesTheRecordAloneAndStepsItsProgressExactly) {
    for (const int records : {3, 517}) {
        appendNumbered(records);
        Go(2);
        currentArea()->UserRec.setText(1, "editing");
        int steps = 0;
        SetIndexProgress([&] { ++steps; }, 100);
        ASSERT_TRUE(MakeIndex(Tags{{"T", "NAME"}}, ""));
        EXPECT_EQ(steps, 100);
        EXPECT_EQ(std::tuple(RecNo(), FieldToStr(1), currentArea()->RecBuf.stored(1)),
                  std::tuple(2, "editing   ", "001       "));
    }
}

TEST_F(IndexCommands, ShortKeysArePaddedWithBlanks) {
    appendNames({"AB!", std::string("AB\0junk", 7), "AB"});
    Go(2);
    index({{"T", "NAME"}});
    EXPECT_EQ(walk(), (Records{2, 3, 1}));
    EXPECT_TRUE(FindExactKey("AB"));
    EXPECT_EQ(RecNo(), 2);
}

TEST_F(IndexCommands, ABadDefinitionLeavesTheOldIndex) {
    append({"A"});
    index({{"OLD", "NAME"}});
    const auto before = test::snapshot(folder_.path());
    Tags tooMany;
    while (tooMany.size() < 48) tooMany.push_back({"T" + std::to_string(tooMany.size()), "NAME"});
    const std::tuple<Tags, int, std::string> cases[] = {
        {{{"GOOD", "NAME"}, {"T", "NOSUCH"}}, 351, "Syntax error"},
        {{{"T", "NAME", "AMOUNT"}}, 362, "Invalid FOR expression for T [AddIndexTag()]"},
        {{{"T", "NAME", Spaces(220) + ".T."}}, 360, "Invalid FOR expression"},
        {{{"T", Spaces(220) + "NAME"}}, 360, "Invalid key expression"},
        {{{"T", "DELETED()"}}, 254, "Wrong parser return type"},
        {{{"T", "NAME + SPACE(91)"}}, 266, "Incorrect key length: Must be 1 to 100."},
        {{{"T", "TRIM(NAME) + 'x'"}}, 266, "Incorrect key length"},
        {tooMany, 220, "47 tags"},
        {{}, 220, "no tag"},
    };
    for (const auto& [tags, code, detail] : cases) {
        EXPECT_FALSE(MakeIndex(tags, ""));
        EXPECT_EQ(errorState.DbfError, code);
        EXPECT_THAT(errorState.DbfErrorText, HasSubstr(detail));
        EXPECT_TRUE(test::snapshot(folder_.path()) == before);
    }
}

TEST_F(IndexCommands, AReindexThatFailsAtAnyWriteKeepsEveryTag) {
    appendNumbered(50);
    index({{"UP", wideName}, {"DOWN", "AMOUNT", "", true}});
    const Records down = walk("DOWN");
    const auto before = test::snapshot(folder_.path());
    indexState.sortMemory = 2000;
    for (int nth = 1;; ++nth) {
        {
            const test::FileFault fault(nth, test::FileFault::Once,
                                        {os::FileCall::Write, os::FileCall::Sync, os::FileCall::Rename});
            const int code = errorOf(Reindex);
            if (!fault.struck()) break;
            EXPECT_EQ(code, 101) << nth;
        }
        EXPECT_TRUE(test::snapshot(folder_.path()) == before) << nth;
        EXPECT_EQ(walk(), down) << nth;
    }
}

TEST_F(IndexCommands, AnAppendThatFindsTheDiskFullLeavesNoTagHalfChanged) {
    appendNumbered(90);
    // The first tag takes one write, and the second needs a new leaf, inner node and root.
    for (const int nth : {2, 3, 4}) {
        index({{"ROOMY", "NAME"}, {"FULL", wideName}});
        const Records all = walk();
        int writes = 0;
        os::setFaultInjector([&](os::FileCall call, const os::Path& path) {
            return call == os::FileCall::Write && path == mdx_ && ++writes == nth ? ENOSPC : 0;
        });
        append({"zzz"});
        os::setFaultInjector({});
        EXPECT_EQ(errorState.DbfError, 101);
        EXPECT_THAT(errorState.DbfErrorText, HasSubstr("[tag: FULL]"));
        open(1, true);
        EXPECT_EQ(walk("ROOMY"), all);
        EXPECT_EQ(walk("FULL"), all);

        CloseAllIndexes();
        if (GoValid(91)) DeleteRec();
        Pack();
    }
}

}  // namespace
}  // namespace dbengine
