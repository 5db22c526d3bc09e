#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/pack.h"
#include "dbengine/area/use.h"
#include "tests/dbengine/support/engine_test.h"
#include "tests/support/processes.h"

namespace dbengine {
namespace {

const std::string longMemo(1500, 'm');
const Rows content = {{"Ann", "360610001001", "-1.50", "19400309", "T", "short"},
                      {"Bob", "7", "22.25", "20240229", "F", longMemo}};

class OtherPrograms : public EngineTest {
protected:
    /// Through a pack, so that what that writes is checked too.
    void writeOurs(int level) const {
        SetDbfType(level);
        create("t.dbf",
               {{"NAME", 'C', 8}, {"GEOID", 'N', 12}, {"X", 'N', 6, 2}, {"BORN", 'D'}, {"OK", 'L'}, {"NOTE", 'M'}},
               {{"gone", "0", "0", "", "", "gone"}, content[0], content[1]});
        DeleteRec();
        ASSERT_TRUE(Pack());
        CloseSelectedArea();
    }
};

TEST_F(OtherPrograms, DbfreadReadsOurs) {
    for (const int level : {dBase3, foxPro}) {
        writeOurs(level);
        EXPECT_EQ(
            test::python("import dbfread, sys\nfor r in dbfread.DBF(sys.argv[1]): print(*r.values())", {path("t.dbf")}),
            "Ann 360610001001 -1.5 1940-03-09 True short\nBob 7 22.25 2024-02-29 False " + longMemo + "\n");
        os::removeFile(path("t.dbt"));
    }
}

TEST_F(OtherPrograms, XBaseReadsOursAndWeReadIts) {
    for (const int level : {dBase3, dBase4, foxPro}) {
        writeOurs(level);
        EXPECT_EQ(test::outputOf({"dbf_dump", path("t.dbf")}),
                  "Ann:360610001001:-1.5:19400309:1:short\nBob:7:22.25:20240229:0:" + longMemo + "\n");

        const std::string name = "theirs" + std::to_string(level) + ".dbf";
        test::outputOf({"perl", "-MXBase", "-e", R"(
            $t = XBase->create(name => $ARGV[0], version => $ARGV[1], field_names => [qw(NAME GEOID X BORN OK NOTE)],
                field_types => [qw(C N N D L M)], field_lengths => [8, 12, 6, 8, 1, 10],
                field_decimals => [0, 0, 2, 0, 0, 0]) or die XBase->errstr;
            $t->set_record(0, "Ann", 360610001001, -1.5, 19400309, 1, "short");
            $t->set_record(1, "Bob", 7, 22.25, 20240229, 0, "m" x 1500);
            $t->close)",
                        path(name), std::to_string(level)});
        open(1, name, true);
        EXPECT_EQ(currentArea()->version(), level);
        EXPECT_EQ(rows(), content) << level;
        appendRow({"Cy", "1", "1", "20000101", "T", "ours"});
        CloseSelectedArea();
        EXPECT_THAT(test::outputOf({"dbf_dump", path(name)}),
                    testing::EndsWith(longMemo + "\nCy:1:1:20000101:1:ours\n"));
        os::removeFile(path("t.dbt"));
    }
}

TEST_F(OtherPrograms, OgrReadsOursAndWeReadIts) {
    writeOurs(dBase4);
    test::outputOf({"ogr2ogr", "-select", "NAME,GEOID,X,BORN", path("theirs.dbf"), path("t.dbf")});
    open(1, "theirs.dbf");
    EXPECT_EQ(rows(), (Rows{{"Ann", "360610001001", "-1.50", "19400309"}, {"Bob", "7", "22.25", "20240229"}}));
}

TEST_F(OtherPrograms, FreePascalReadsOurLevel7AndWeReadIts) {
    const std::string source = test::sourceFolder() / "tests/dbengine/table/copy_level7.pas";
    test::outputOf({"fpc", "-FE" + folder.path().string(), source});
    writeOurs(level7);
    test::outputOf({path("copy_level7"), path("t.dbf"), path("theirs.dbf")});
    open(1, "theirs.dbf");
    EXPECT_EQ(currentArea()->version(), level7);
    EXPECT_EQ(rows(), content);
}

}  // namespace
}  // namespace dbengine
