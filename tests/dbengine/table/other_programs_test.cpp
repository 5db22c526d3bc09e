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
    /// Through a pack, so that what that writes is checked too. `dBase3NoMemo` is a table without its memo field.
    void writeOurs(int level) const {
        const bool withMemo = level != dBase3NoMemo;
        SetDbfType(withMemo ? level : dBase3);
        Fields fields = {{"NAME", 'C', 8}, {"GEOID", 'N', 12}, {"X", 'N', 6, 2}, {"BORN", 'D'}, {"OK", 'L'}};
        if (withMemo) fields.push_back({"NOTE", 'M'});
        Rows rows = {{"gone", "0", "0", "", "", "gone"}, content[0], content[1]};
        if (!withMemo)
            for (Row& row : rows) row.pop_back();
        create("t.dbf", fields, rows);
        DeleteRec();
        ASSERT_TRUE(Pack());
        CloseSelectedArea();
        ASSERT_EQ(bytesOf("t.dbf")[0], static_cast<char>(level));
    }

    /// The lines that a reader prints for `content`, its values joined by `separator`, without the memo when the
    /// table has none.
    static std::string linesOf(const std::vector<std::string>& values, char separator, bool withMemo) {
        std::string lines;
        for (std::size_t n = 0; n < values.size(); ++n) {
            std::string line = values[n];
            if (withMemo) line += separator + content[n].back();
            lines += line + "\n";
        }
        return lines;
    }
};

TEST_F(OtherPrograms, DbfreadReadsOurs) {
    for (const int level : {dBase3NoMemo, dBase3, foxPro}) {
        writeOurs(level);
        EXPECT_EQ(
            test::python("import dbfread, sys\nfor r in dbfread.DBF(sys.argv[1]): print(*r.values())", {path("t.dbf")}),
            linesOf({"Ann 360610001001 -1.5 1940-03-09 True", "Bob 7 22.25 2024-02-29 False"}, ' ',
                    level != dBase3NoMemo))
            << level;
        os::removeFile(path("t.dbt"));
    }
}

TEST_F(OtherPrograms, XBaseReadsOursAndWeReadIts) {
    for (const int level : {dBase3NoMemo, dBase3, dBase4, foxPro}) {
        const bool withMemo = level != dBase3NoMemo;
        writeOurs(level);
        EXPECT_EQ(test::outputOf({"dbf_dump", path("t.dbf")}),
                  linesOf({"Ann:360610001001:-1.5:19400309:1", "Bob:7:22.25:20240229:0"}, ':', withMemo))
            << level;

        const std::string name = "theirs" + std::to_string(level) + ".dbf";
        test::outputOf({"perl", "-MXBase", "-e", R"(
            ($name, $version, $memo) = @ARGV;
            @names = qw(NAME GEOID X BORN OK NOTE); @types = qw(C N N D L M); @lengths = (8, 12, 6, 8, 1, 10);
            @decimals = (0, 0, 2, 0, 0, 0); @ann = ("Ann", 360610001001, -1.5, 19400309, 1, "short");
            @bob = ("Bob", 7, 22.25, 20240229, 0, "m" x 1500);
            $#names = $#types = $#lengths = $#decimals = $#ann = $#bob = 4 unless $memo;
            $t = XBase->create(name => $name, version => $version, field_names => \@names,
                field_types => \@types, field_lengths => \@lengths, field_decimals => \@decimals)
                or die XBase->errstr;
            $t->set_record(0, @ann);
            $t->set_record(1, @bob);
            $t->close)",
                        path(name), std::to_string(level), withMemo ? "1" : "0"});
        open(1, name, true);
        EXPECT_EQ(currentArea()->version(), level);
        Rows expected = content;
        Row added = {"Cy", "1", "1", "20000101", "T", "ours"};
        if (!withMemo) {
            for (Row& row : expected) row.pop_back();
            added.pop_back();
        }
        EXPECT_EQ(rows(), expected) << level;
        appendRow(added);
        CloseSelectedArea();
        EXPECT_THAT(test::outputOf({"dbf_dump", path(name)}),
                    testing::EndsWith(withMemo ? longMemo + "\nCy:1:1:20000101:1:ours\n"
                                               : "Bob:7:22.25:20240229:0\nCy:1:1:20000101:1\n"));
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
