#include "dbtool/tables/restructure.h"

#include "dbtool/tables/field_sheet.h"
#include "dbtool/tables/record_header.h"
#include "tests/dbtool/support/tool_test.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace dbtool {
namespace {

using namespace testing;
using Restructure = ToolTest;

std::vector<NewField> fieldsOf(const std::string& table) { return FieldSheet(readStructure(table)).fields(); }

TEST_F(Restructure, DataAndTagsFollowRenamedFields) {
    const std::string table = createPeople({"BYNAME,F,F,UPPER(NAME)", "AGE>40", "BYBIRTH,F,F,BORN", ""});
    std::vector<NewField> fields = fieldsOf(table);
    std::swap(fields[0].definition.name, fields[1].definition.name);
    fields[2] = {{"OK", 'C', 2}};
    fields[3].definition.name = "FINE";

    EXPECT_THAT(restructure({table, table, fields}), ElementsAre("BYBIRTH"));
    EXPECT_THAT(readIndependently("people.dbf"),
                ElementsAre("AGE|NAME|OK|FINE|NOTE", "Cy|85||True|old", "Ann|34||False|", "Bob|51||True|two"));
    EXPECT_THAT(inOrderOf("people.dbf", "BYNAME"), ElementsAre("Bob", "Cy"));
}

TEST_F(Restructure, FailingAnyFileCallLeavesTheTableWhole) {
    const std::string table = createPeople({"BYNAME,F,F,NAME", ""});
    std::vector<NewField> fields = fieldsOf(table);
    fields[0].definition = {"WHO", 'C', 12};
    const auto before = test::snapshot(folder.path());
    int failures = 0;
    for (int nth = 1;; ++nth) {
        ASSERT_LT(nth, 200);
        try {
            const test::FileFault fault(nth);
            restructure({table, table, fields});
            break;
        } catch (const std::exception&) {
            ASSERT_EQ(test::snapshot(folder.path()), before) << "call " << nth;
            ++failures;
        }
    }
    EXPECT_GT(failures, 10);
    EXPECT_THAT(readIndependently("people.dbf"), Contains("Cy|85|1940-03-04|True|old"));
    EXPECT_THAT(inOrderOf("people.dbf", "BYNAME"), ElementsAre("Ann", "Bob", "Cy"));
}

TEST_F(Restructure, AFullDiskIsReportedAsSuchAndNeverOffersToEmpty) {
    const std::string table = createPeople({"BYNAME,F,F,NAME", ""});
    std::vector<NewField> fields = fieldsOf(table);
    fields[0].definition.length = 40;
    const auto before = test::snapshot(folder.path());
    int failures = 0;
    for (int nth = 1;; ++nth) {
        ASSERT_LT(nth, 200);
        try {
            const test::FileFault fullDisk(nth, test::FileFault::FromThenOn, test::FileFault::writes);
            restructure({table, table, fields});
            break;
        } catch (const ImportError& error) {
            ADD_FAILURE() << "write " << nth << " offers to empty the table: " << error.what();
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), ContainsRegex("Error # (101|29|1005) |No space left")) << "write " << nth;
        }
        ASSERT_EQ(test::snapshot(folder.path()), before) << "write " << nth;
        ++failures;
    }
    EXPECT_GT(failures, 5);
}

TEST_F(Restructure, RefusesATableInUseEvenToEmptyIt) {
    const std::string table = createPeople();
    const std::vector<NewField> fields = fieldsOf(table);
    const auto before = test::snapshot(folder.path());
    const os::File user = os::File::open(table);
    EXPECT_THROW(restructure({table, table, fields}), dbengine::EVarkelError);
    EXPECT_THROW(restructure({table, "", fields}), os::FileError);
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

TEST_F(Restructure, RenamesInPlaceInTheTablesOwnLayout) {
    for (const int level : {dbengine::dBase3, dbengine::level7}) {
        dbengine::SetTableLevel(level);
        const std::string table = create(std::to_string(level) + ".dbf", {"A,C,3,0", "B,N,4,1"}, {"abc|12.5"});
        const std::string before = os::readFile(table);
        renameTableFields(table, {"first", "second"});
        EXPECT_THAT(readStructure(table), ElementsAre(dbengine::TDbfFieldDesc{"FIRST", 'C', 3, 0, 1},
                                                      dbengine::TDbfFieldDesc{"SECOND", 'N', 4, 1, 4}));
        EXPECT_THAT(os::readFile(table), AllOf(SizeIs(before.size()), HasSubstr("\r abc12.5")));

        const test::FileFault fullDisk(1);
        EXPECT_THAT(
            [&] {
                renameTableFields(table, {"x", "y"});
            },
            ThrowsMessage<std::exception>("I/O Error No: 101 writing to " + table + "."));
    }
}

TEST_F(Restructure, ATableInUtf8KeepsItsTextAndItsCodePageFile) {
    os::writeFile(path("places.cpg"), "UTF-8");
    const std::string table = create("places.dbf", {"NAME,C,10,0", "POP,N,5,0"}, {"Cata\xC3\xB1o|7"});
    std::vector<NewField> fields = fieldsOf(table);
    fields[1].definition.length = 9;
    restructure({table, table, fields});
    renameTableFields(table, {"PLACE", "PEOPLE"});
    EXPECT_EQ(os::readFile(path("places.cpg")), "UTF-8");
    EXPECT_EQ(
        test::python("import dbfread, sys\nfor r in dbfread.DBF(sys.argv[1], encoding='utf-8'): print(*r.items())",
                     {table}),
        "('PLACE', 'Cataño') ('PEOPLE', 7)\n");

    os::writeFile(path("other.cpg"), "UTF-8");
    const std::string other = create("other.dbf", {"NAME,C,10,0"}, {});
    os::removeFile(path("places.cpg"));  // a table of the OEM code page now
    restructure({other, table, fieldsOf(table)});
    EXPECT_FALSE(os::findFile(path("other.cpg"))) << "the records are no UTF-8";
}

TEST_F(Restructure, RenamingKeepsAnIndexedTableUsable) {
    const std::string table = createPeople({"BYNAME,F,F,NAME", ""});
    EXPECT_THAT(renameTableFields(table, {"who", "age", "born", "ok", "note"}), IsEmpty());
    EXPECT_THAT(inOrderOf("people.dbf", "BYNAME"), ElementsAre("Ann", "Bob", "Cy"));
    EXPECT_THAT(readIndependently("people.dbf"), Contains("Bob|51||True|two"));
}

TEST_F(Restructure, RecordHeaderDeclaresEveryType) {
    const std::string table =
        create("sales.v2.dbf", {"CUSTOMERID,C,10,0", "DAY,D,8,0", "SUM,N,9,2", "N,N,4,0", "OK,L,1,0", "M,M,10,0"}, {});
    EXPECT_EQ(writeRecordHeader(table), "SALES");
    EXPECT_THAT(os::readFile(path("sales.v2.inc")),
                AllOf(StartsWith("{ " + path("sales.v2.inc") + " }\r\n\r\n{$ifdef WIN32}\r\n"),
                      EndsWith("type\r\n  SALES_Record = Record\r\n"
                               "     Deleted         : Boolean;\r\n"
                               "     _CUSTOMERID     : string[ 10];\r\n"
                               "     _DAY            : string[10];     { Date field }\r\n"
                               "     _SUM            : Real;           { width = 9, decimals = 2}\r\n"
                               "     _N              : LongInt;        { width = 4}\r\n"
                               "     _OK             : Boolean;\r\n"
                               "     _M              : LongInt;        { Memo field record pointer }\r\n"
                               "  end;\r\n\r\nvar salesPtr : ^SALES_record;\r\n\r\n")));
}

TEST(FieldSheet, ChecksAndTidiesCells) {
    struct Case {
        int row;
        SheetColumn column;
        std::string typed;
        /// Empty for a rejected cell.
        std::string rowAfter;
        Lines messages{};
    };
    const Case cases[] = {
        {2, nameColumn, "  My Field", "my_field|Character|  1|N/A"},
        {0, nameColumn, "1st", "", {"Invalid Field Name"}},
        {0, nameColumn, "a-b", "", {"Valid field names consist of letters, numbers, and underscores"}},
        {0,
         nameColumn,
         "abcdefghijkl",
         "abcdefghij|Character| 30|N/A",
         {"Field names cannot exceed 10 characters. Field name will be truncated."}},
        {0, nameColumn, "SUM", "", {"Field Name already in use"}},
        {0, typeColumn, "n", "name|Numeric| 20|  0"},
        {1, typeColumn, "d", "sum|Date|  8|N/A"},
        {0, widthColumn, "255", "", {"Invalid data length"}},
        {0, widthColumn, "32760", "", {"Maximum record length exceeded."}},
        {1, widthColumn, "21", "", {"Invalid Numeric data length"}},
        {1, widthColumn, "3", "sum|Numeric|  3|0"},
        {1, decimalsColumn, "8", "sum|Numeric| 10|8"},
        {1, decimalsColumn, "9", "", {"Invalid number of decimal places"}},
        {0, decimalsColumn, "2", "name|Character| 30|N/A"},
    };
    for (const Case& c : cases) {
        FieldSheet sheet({{"NAME", 'C', 30}, {"SUM", 'N', 10, 2}});
        sheet[c.row].cells[c.column] = c.typed;
        const CellVerdict verdict = sheet.validate(c.row, c.column);
        const auto& [name, type, width, decimals] = sheet[c.row].cells;
        EXPECT_EQ(verdict.accepted ? name + '|' + type + '|' + width + '|' + decimals : "", c.rowAfter) << c.typed;
        EXPECT_EQ(verdict.messages, c.messages) << c.typed;
    }
}

}  // namespace
}  // namespace dbtool
