#include "tests/dbengine/dataset/dataset_test.h"

namespace dbengine {
namespace {

const Texts twoTags = {"NAME,F,F,NAME", "", "OLDEST,T,T,AGE", "AGE>30"};

/// The people with a production index of `twoTags`.
class Indexed : public DataSetTest {
protected:
    Indexed() {
        table.IndexList = twoTags;
        table.OnAfterMakeIndex = [this](const std::string&) { ++builds; };
        openPeople();
    }

    /// Whether opening again builds the index.
    bool rebuilds(TCreateIndexType policy, const Texts& list = twoTags) {
        table.Close();
        table.CreateIndex = policy;
        table.IndexList = list;
        builds = 0;
        table.Open();
        return builds > 0;
    }

    bool flagged() const { return bytesOf("t.dbf")[mdxFlagOffset] != 0; }

    int builds = 0;
};

TEST_F(Indexed, EachPolicyBuildsWhenItShould) {
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(table.IndexInfo(), twoTags);
    const Texts changed = {"name,F,F,name", "", "OLDEST,T,T,AGE", "AGE>35"};
    EXPECT_FALSE(rebuilds(ciNotFound, changed));
    EXPECT_FALSE(rebuilds(ciNever, changed));
    EXPECT_FALSE(rebuilds(ciVerifyHeader, {"name,f,f,name", "", "oldest,T,T,age", "age>30"}));
    EXPECT_FALSE(rebuilds(ciVerifyHeader, {}));
    EXPECT_EQ(table.IndexList, twoTags);
    EXPECT_TRUE(rebuilds(ciVerifyHeader, changed));
    EXPECT_TRUE(rebuilds(ciAlways));

    openOther();
    EXPECT_EQ(other.CurrentTag(), "NAME");
    EXPECT_FALSE(rebuilds(ciAlways));
    EXPECT_FALSE(rebuilds(ciVerifyHeader, changed));
    EXPECT_EQ(table.TagCount(), 2);
}

TEST_F(Indexed, ADamagedIndexIsRebuiltFromTheListOrElseLeftClosed) {
    for (const std::string& damaged : {std::string(4096, 'x'), bytesOf("t.mdx").substr(0, 2560)}) {
        table.Close();
        os::writeFile(path("t.mdx"), damaged);
        for (const TCreateIndexType policy : {ciNotFound, ciNever, ciVerifyHeader, ciAlways}) {
            EXPECT_FALSE(rebuilds(policy, {})) << policy;
            EXPECT_EQ(first(table) + table.Mdx(), "Dora") << policy;
            EXPECT_THAT(table.ProductionIndexDamage, HasSubstr("Error # 222")) << policy;
            EXPECT_TRUE(table.IndexList.empty()) << policy;
        }
        EXPECT_FALSE(rebuilds(ciNever));
        EXPECT_EQ(first(table) + table.Mdx(), "Dora");
        for (const TCreateIndexType policy : {ciNotFound, ciVerifyHeader, ciAlways}) {
            table.Close();
            os::writeFile(path("t.mdx"), damaged);
            EXPECT_TRUE(rebuilds(policy)) << policy;
            EXPECT_EQ(first(table), "Al") << policy;
            EXPECT_EQ(table.ProductionIndexDamage, "") << policy;
        }
    }
}

TEST_F(Indexed, ATableWhoseIndexIsGoneOpensWithout) {
    table.Close();
    os::removeFile(path("t.mdx"));
    ASSERT_TRUE(flagged());
    EXPECT_FALSE(rebuilds(ciNotFound, {}));
    EXPECT_EQ(first(table) + table.Mdx(), "Dora");
    EXPECT_FALSE(rebuilds(ciNever));

    table.OnBeforeMakeIndex = [](const std::string&, bool& canMake) { canMake = false; };
    EXPECT_FALSE(rebuilds(ciNotFound));
    table.Close();
    EXPECT_FALSE(flagged());
}

TEST_F(Indexed, DiscardingClearsFileAndFlag) {
    table.FlushDbf();
    ASSERT_TRUE(flagged());
    EXPECT_TRUE(table.DiscardProductionIndex());
    EXPECT_FALSE(flagged() || os::findFile(path("t.mdx")));
    table.Next();
    EXPECT_EQ(first(table), "Bobby");
    EXPECT_TRUE(table.IsSequenced());
}

TEST_F(Indexed, FindsByBeginningWholeKeyAndNearness) {
    EXPECT_TRUE(table.Find("Bobb"));
    EXPECT_EQ(first(table), "Bobby");
    EXPECT_FALSE(table.Find(""));
    EXPECT_EQ(first(table), "Bobby");
    EXPECT_FALSE(table.FindExact("Bobb"));
    EXPECT_TRUE(table.dEOF());
    EXPECT_FALSE(table.FindNear("C"));
    EXPECT_EQ(first(table), "Dora");
    table.SetOrderToTag("OLD");
    EXPECT_TRUE(table.Locate("whatever", {31}, {}));
    EXPECT_EQ(first(table), "Eve");
    table.SetOrderTo(0);
    EXPECT_TRUE(table.Locate("AGE", {25}, {}));
    EXPECT_EQ(first(table), "Bob");
}

TEST_F(Indexed, ARecordThatTheTagLeavesOutGivesWayToAnother) {
    table.SetOrderToTag("OLDEST");
    EXPECT_EQ(first(table), "Eve");
    table.SetLongField("AGE", 9);
    table.Post();
    EXPECT_EQ(first(table), "Dora");
    table.Append();
    table.SetCField("NAME", "Kid");
    table.Post();
    EXPECT_THAT(column(table), ElementsAre("Bobby", "Dora"));
}

TEST_F(Indexed, ABuildThatFailsLeavesTheRecordInNaturalOrder) {
    ErrorCheckOff();
    EXPECT_FALSE(table.IndexOnOne("NOSUCH", "temporary"));
    EXPECT_TRUE(failed());
    EXPECT_EQ(first(table), "Al");
    table.Prior();
    EXPECT_EQ(first(table), "Eve");
}

TEST(IndexList, SurvivesTheWayThroughAGrid) {
    const Texts list = {"BOTH,T,F,LEFT(NAME,2)", "AGE>1"};
    EXPECT_THAT(IndexListToGrid(list), ElementsAre("BOTH,T,F", "LEFT(NAME,2)", "AGE>1"));
    EXPECT_EQ(IndexGridToList(IndexListToGrid(list)), list);
}

}  // namespace
}  // namespace dbengine
