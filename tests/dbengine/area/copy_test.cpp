#include "dbengine/area/copy.h"

#include "dbengine/area/conditions.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/use.h"
#include "tests/dbengine/support/engine_test.h"
#include "tests/support/faults.h"

namespace dbengine {
namespace {

const Rows people = {{"Ann \xE9", "41", "about Ann"}, {"Bob", "7", ""}, {"Cynthia", "23", "about Cy"}};

class Copying : public EngineTest {
protected:
    Copying() { create("t.dbf", {{"NAME", 'C', 10}, {"AGE", 'N', 3}, {"NOTE", 'M'}}, people); }
};

TEST_F(Copying, CopyToTakesTheVisibleRecordsWithTheirFlagsAndMemos) {
    DeleteRec();
    Set_Filter_ToCB([](int) { return RecNo() != 2; });
    SetDbfType(foxPro);
    CopyTo(path("visible"));
    Go(2);
    CopyTo(path("while"), [] { return RecNo() < 3; });
    CopyStruTo(path("empty"));
    ASSERT_FALSE(failed());
    EXPECT_EQ(SelectedArea(), 1);
    EXPECT_EQ(areaAt(scratchArea), nullptr);

    open(2, "visible");
    EXPECT_TRUE(Deleted());
    EXPECT_EQ(currentArea()->version(), foxPro);
    EXPECT_EQ(rows(), (Rows{people[0], people[2]}));
    open(2, "while");
    EXPECT_EQ(rows(), Rows{people[1]});
    open(2, "empty");
    EXPECT_EQ(currentArea()->Fields, areaAt(1)->Fields);
    EXPECT_EQ(RecCount(), 0);
}

TEST_F(Copying, NoNameLeadsACopyOntoItsSource) {
    std::filesystem::create_symlink(path("t.dbf"), path("link.dbf"));
    open(1, "t.dbf");
    for (const char* name : {"T", "./t.dbf", "link"}) {
        CopyTo(path(name));
        EXPECT_THAT(takeError(), testing::MatchesRegex("214: File: .*dbf is already in use. .CopyTo."));
        CopyStruTo(path(name));
        EXPECT_EQ(errorState.DbfError, errFileInUse);
        AppendFrom(path(name));
        EXPECT_EQ(takeError(), "214: Attempting to append file to itself. [AppendFrom(" + std::string(name) + ")]");
    }
    for (const char* name : {"t.bak", "t.dbt"}) {  // the first would share the memo file, the second is it
        CopyTo(path(name));
        EXPECT_EQ(errorState.DbfError, errSharingViolation);
    }
    open(1, "t.dbf");
    EXPECT_EQ(rows(), people);
}

TEST_F(Copying, AppendFromPairsFieldsByNameOrAsTold) {
    Select(2);
    create("other.dbf", {{"NOTE", 'M'}, {"EXTRA", 'L'}, {"AGE", 'N', 5, 1}, {"NAME", 'C', 3}});
    AppendFrom(path("t"));
    EXPECT_EQ(rows(),
              (Rows{{"about Ann", "", "41.0", "Ann"}, {"", "", "7.0", "Bob"}, {"about Cy", "", "23.0", "Cyn"}}));

    create("mapped.dbf", {{"WHO", 'M'}, {"YEARS", 'C', 3}});
    AppendFrom(path("t"));
    EXPECT_EQ(RecCount(), 0);
    AppendFromMapped(path("t"), std::array{1, 2});
    EXPECT_EQ(rows(), (Rows{{"Ann \x82", "41"}, {"Bob", "7"}, {"Cynthia", "23"}}));
}

TEST_F(Copying, FieldsOfOneNameKeepTheirOwnValues) {
    create("twice.dbf", {{"A", 'C', 1}, {"A", 'C', 1}}, {{"x", "y"}});
    create("wider.dbf", {{"A", 'C', 2}, {"A", 'C', 2}});
    AppendFrom(path("twice"));
    EXPECT_EQ(rows(), (Rows{{"x", "y"}}));
}

TEST_F(Copying, AppendFromReportsWhatStopsIt) {
    CopyTo(path("copy"));
    AppendFrom(path("none"));
    EXPECT_EQ(takeError(), "2: [AppendFrom(none)]");
    AppendFrom("list linked list");
    EXPECT_EQ(takeError(), "215: Virtual file must be open. [AppendFrom(list linked list)]");
    open(1, "t.dbf");
    AppendFrom(path("copy"));
    EXPECT_EQ(takeError(), "5: File must be locked to append: t.dbf [APPEND]");
    EXPECT_EQ(areaAt(scratchArea), nullptr);
}

TEST_F(Copying, ACopyThatFailsSaysSo) {
    for (int nth = 1, struck = true; struck; ++nth) {
        {
            const test::FileFault fault(nth);
            CopyTo(path("copy"));
            struck = fault.struck();
        }
        if (failed()) continue;
        const AreaScope kept;
        open(2, "copy");
        EXPECT_EQ(rows(), people) << nth;
        CloseSelectedArea();
    }
}

TEST_F(Copying, ARecordGetsMemosOfItsOwn) {
    const std::int32_t shared = user().memoBlock(3);
    CopyRecordMemos(1);
    EXPECT_NE(user().memoBlock(3), shared);
    EXPECT_EQ(memoAt(user().memoBlock(3)), "about Ann");
}

}  // namespace
}  // namespace dbengine
