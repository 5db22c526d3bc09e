#include "qrngis/workspace/grid_export.h"

#include <gmock/gmock.h>

#include "tests/support/folders.h"
#include "tests/support/processes.h"
#include "tests/support/qt/windows.h"

namespace qrngis {
namespace {

/// What the Python `expression` makes of `rows`, as an independent reader of that kind of file finds them.
std::string readBack(const os::Path& file, const std::string& expression) {
    return test::python(R"(
import csv, sys, openpyxl, xlrd
name = sys.argv[1]
if name.lower().endswith(".xlsx"):
    rows = [["" if v is None else v for v in row] for row in openpyxl.load_workbook(name).active.values]
elif name.endswith(".xls"):
    sheet = xlrd.open_workbook(name).sheet_by_index(0)
    rows = [[int(v) if isinstance(v, float) and v == int(v) else v for v in sheet.row_values(r)] for r in range(sheet.nrows)]
else:
    rows = list(csv.reader(open(name, encoding="utf-8-sig", newline="")))
print(ascii(eval(sys.argv[2])), end=""))",
                        {file, expression});
}

TEST(GridExport, WorkbooksKeepCodesAsTextsAndNumbersAsNumbers) {
    const test::TemporaryFolder folder;
    for (const char* name : {"a.xls", "a.XLSX"}) {
        writeWorkbook(folder / name, {{"GIS_UID", "1", "2"},
                                      {"GEOID", "06037", "36061"},
                                      {"RATE", "-0.25"},
                                      {"OTHER", "007", "1234567890123456"},
                                      {"NAME", "=1+1", "Doña 東"}});
        EXPECT_EQ(readBack(folder / name, "rows"),
                  R"([['GIS_UID', 1, 2], ['GEOID', '06037', '36061'], ['RATE', -0.25, ''], )"
                  R"(['OTHER', '007', '1234567890123456'], ['NAME', '=1+1', 'Do\xf1a \u6771']])");
    }
    EXPECT_EQ(os::readFile(folder / "a.xls").substr(0, 4), "\xD0\xCF\x11\xE0");
}

// Texts span several records, and the file outgrows the allocation table that its header can list.
TEST(GridExport, ALargeXlsWorkbookIsWhole) {
    const test::TemporaryFolder folder;
    GridTexts grid;
    for (int row = 0; row < 900; ++row) grid.push_back({QString("a😀").repeated(3000 + row), QString::number(row)});
    writeWorkbook(folder / "a.xls", grid);
    EXPECT_EQ(readBack(folder / "a.xls", "rows == [['a\\U0001F600' * (3000 + r), r] for r in range(900)]"), "True");
}

TEST(GridExport, CsvIsQuoted) {
    const test::TemporaryFolder folder;
    writeCsv(folder / "a.csv", {{"a,b", "say \"ñ\"", "two\nlines", "", "06037"}});
    EXPECT_EQ(readBack(folder / "a.csv", "rows"), R"([['a,b', 'say "\xf1"', 'two\nlines', '', '06037']])");
}

TEST(GridExport, AFailureLeavesTheOldFileAndIsNotCalledDone) {
    const test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    for (const char* name : {"a.xls", "a.xlsx"}) {
        os::writeFile(folder / name, "old");
        dialogs.choices = {{folder / name}};
        EXPECT_THROW(exportGridToExcel({QStringList(20000, "x")}), std::runtime_error);
        EXPECT_EQ(os::readFile(folder / name), "old");
    }
    exportGridToExcel({{"cancelled"}});
    EXPECT_THAT(dialogs.messages, testing::IsEmpty());
    EXPECT_EQ(test::snapshot(folder.path()).size(), 2u);
}

}  // namespace
}  // namespace qrngis
