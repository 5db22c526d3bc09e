#include "dbtool/tables/merge.h"

#include "tests/dbtool/support/tool_test.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace dbtool {
namespace {

using namespace testing;

class Merge : public ToolTest {
protected:
    const std::string left = create("left.dbf", {"ID,C,5,0", "TRACT,C,6,0"}, {"123|1234", "|", "12|567800", "7|1234"},
                                    {"BYID,F,F,ID", "", "BYTRACT,F,F,TRACT", ""});
    const std::string right =
        create("right.dbf", {"ID,C,9,0", "LAND,N,14,0", "NOTE,M,10,0"},
               {"123|421288458123|wide", "7|1|first", "7|2|second", "7123400|9|tract"}, {"BYLAND,T,F,LAND", ""});
    MergeRequest request{path("out.dbf"), {"100ID,C,5,0", "200LAND,N,14,0", "200NOTE,M,10,0"}, "id", "id"};
};

TEST_F(Merge, MatchesWholeKeysAndLeavesTheSourcesAlone) {
    auto before = test::snapshot(folder.path());
    TableMerge(left, right).run(request);
    EXPECT_THAT(readIndependently("out.dbf"),
                ElementsAre("ID|LAND|NOTE", "123|421288458123|wide", "||", "12||", "7|1|first"));
    EXPECT_THAT(test::snapshot(folder.path()), AllOf(IsSupersetOf(before), SizeIs(before.size() + 2)));
}

TEST_F(Merge, TheOutputHoldsItsTextInTheCodePageOfSource1) {
    os::writeFile(path("utf.cpg"), "UTF-8");
    const std::string utf = create("utf.dbf", {"ID,C,5,0", "NAME,C,10,0"}, {"7|Cata\xC3\xB1o"});
    request.fields = {"100NAME,C,10,0", "200LAND,N,14,0"};
    TableMerge(utf, right).run(request);
    EXPECT_EQ(os::readFile(path("out.cpg")), "UTF-8");
    EXPECT_EQ(
        test::python("import dbfread, sys\nfor r in dbfread.DBF(sys.argv[1], encoding='utf-8'): print(*r.values())",
                     {path("out.dbf")}),
        "Cataño 1\n");
}

TEST_F(Merge, TextOfSource2InAnotherEncodingIsTurnedIntoThatOfSource1) {
    os::writeFile(path("utf.cpg"), "UTF-8");
    const std::string utf =
        create("utf.dbf", {"ID,C,5,0", "NAME,C,10,0"}, {"7|Cata\xC3\xB1o", "123|Ca\xC3\xB1\xC3\xB3v"});
    request.fields = {"100ID,C,5,0", "200NAME,C,10,0"};
    TableMerge(left, utf).run(request);
    EXPECT_FALSE(os::findFile(path("out.cpg")));
    EXPECT_EQ(test::python("import dbfread, sys\n"
                           "for r in dbfread.DBF(sys.argv[1], encoding='cp437'): print(*r.values())",
                           {path("out.dbf")}),
              "123 Cañóv\n \n12 \n7 Cataño\n");
}

TEST_F(Merge, HonoursFilterAndTractSuffix) {
    TableMerge(left, right, "LAND > 1").run(request);
    EXPECT_EQ(readIndependently("out.dbf").back(), "7|2|second");

    request.key1 = "id + tract";
    for (const bool pad : {false, true}) {
        request.padTractCodes = pad;
        TableMerge(left, right).run(request);
        EXPECT_EQ(readIndependently("out.dbf").back(), pad ? "7|9|tract" : "7||");
    }
}

TEST_F(Merge, RefusesWhatCannotWork) {
    std::filesystem::create_symlink(right, path("link.dbf"));
    const auto before = test::snapshot(folder.path());
    const auto& [output, fields, key1, key2, pad] = request;
    const std::pair<MergeRequest, std::string> cases[] = {
        {{output, {"100ID,C,5,0", "200ID,C,9,0"}, key1, key2}, "Error creating new structure: duplicate field name."},
        {{path("LEFT.DBF"), fields, key1, key2}, "The output file cannot be one of the source files."},
        {{path("link.dbf"), fields, key1, key2}, "The output file cannot be one of the source files."},
        {{output, fields, "no + such", key2}, "no+such is not a valid expression (File 1)."},
        {{output, fields, key1, "nope"}, "nope is not a valid expression (File 2)."},
        {{output, fields, key1, "LAND>1"}, "File 2 merge fields invalid"},
    };
    for (const auto& refusal : cases) {
        EXPECT_THAT([&] { TableMerge(left, right).run(refusal.first); }, ThrowsMessage<MergeRefusal>(refusal.second));
    }
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

TEST_F(Merge, AFullDiskIsReportedAndLeavesNoOutput) {
    const auto before = test::snapshot(folder.path());
    for (int nth = 1;; ++nth) {
        ASSERT_LT(nth, 200);
        TableMerge merge(left, right);
        try {
            const test::FileFault fault(nth, test::FileFault::Once, test::FileFault::writes);
            merge.run(request);
            EXPECT_FALSE(fault.struck()) << nth;
            break;
        } catch (const std::exception&) {
            ASSERT_EQ(test::snapshot(folder.path()), before) << nth;
        }
    }
}

TEST_F(Merge, OverwritingSource1BringsMemosAndIndexInStep) {
    TableMerge(left, right).run(request);
    EXPECT_THAT(overwriteTable(left, request.output), ElementsAre("BYTRACT"));
    EXPECT_EQ(readIndependently("left.dbf"), readIndependently("out.dbf"));
    EXPECT_THAT(inOrderOf("left.dbf", "BYID"), ElementsAre("", "12", "123", "7"));

    overwriteTable(right, create("plain.dbf", {"X,C,1,0"}, {"x"}));
    EXPECT_THAT(fileNames(), Not(AnyOf(Contains("right.dbt"), Contains("right.mdx"))));
}

}  // namespace
}  // namespace dbtool
