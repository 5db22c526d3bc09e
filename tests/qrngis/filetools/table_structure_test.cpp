#include <QPlainTextEdit>
#include <QTableWidget>

#include "tests/qrngis/support/tool_test.h"
#include "tests/support/faults.h"

namespace qrngis {
namespace {

using namespace mappack;
using namespace testing;

/// A table with a memo, and two files beside it that are named like a shapefile's.
class StructureEditor : public test::ToolTest {
protected:
    StructureEditor() {
        test::python(R"py(
import pathlib, struct, sys
fields = [(b"NAME", b"C", 12, 0), (b"RATE", b"N", 6, 2), (b"NOTES", b"M", 10, 0), (b"GONE", b"L", 1, 0), (b"POP", b"N", 5, 0)]
table = pathlib.Path(sys.argv[1])
table.write_bytes(struct.pack("<4BIHH20x", 0x83, 99, 1, 1, 2, 193, 35)
                  + b"".join(struct.pack("11sc4xBB14x", *field) for field in fields)
                  + b"\r Ada           1.25         1T12345 Bob           2.50          F    7\x1a")
table.with_suffix(".dbt").write_bytes(struct.pack("<I508x512s", 2, b"a long note\x1a\x1a"))
)py",
                     {folder / "people.dbf"});
        os::writeFile(folder / "people.prj", "mine");
        os::writeFile(folder / "people.cpg", "1252");
        before = test::snapshot(folder.path());
        openTool("menuItemDbCreateModify", "TfrmDBFCreateModify");
    }

    QString open(const char* table = "people.dbf") {
        tool->show();
        dialogs.choices.push_back({folder / table});
        return press("Openoperation1");
    }
    QTableWidget& grid() { return test::find<QTableWidget>(*tool, "AdvStringGrid1"); }
    /// From the name on.
    void type(int row, const QStringList& cells) {
        for (int column = 1; const QString& text : cells) grid().item(row, column++)->setText(text);
    }

    std::map<std::string, std::string> before;
};

TEST_F(StructureEditor, ItsPlaceholderComesAndGoesWithoutATrace) {
    EXPECT_EQ(open(), "");
    EXPECT_EQ(os::fileSize(folder / "people.shp"), 100 + 28 * 2u);
    EXPECT_EQ(os::fileSize(folder / "people.shx"), 100 + 8 * 2u);
    EXPECT_THAT(ogrinfo(folder / "people.shp"), HasSubstr("POINT (0 0)"));
    press("bbtnLast");
    EXPECT_EQ(grid().item(4, 2)->text() + grid().item(4, 4)->text(), "NumecricN/A");
    EXPECT_EQ(test::find<QLineEdit>(*tool, "editFieldInfo").text(), "Field 5 of 5");
    EXPECT_TRUE(test::find<QPlainTextEdit>(*tool, "Memo1").toPlainText().startsWith("Numeric fields"));
    tool->close();
    EXPECT_EQ(test::snapshot(folder.path()), before);

    os::writeFile(folder / "people.SHX", "mine too");
    os::writeFile(folder / "cut.dbf", before["people.dbf"].substr(0, 200));
    before = test::snapshot(folder.path());
    EXPECT_THAT(open().toStdString(), HasSubstr("is in the way"));
    EXPECT_THAT(open("cut.dbf").toStdString(), HasSubstr("cut short"));
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

TEST_F(StructureEditor, AShapefileIsNeverTakenForThePlaceholder) {
    open();
    writeShapefile(pathOf("people.shp"), *samplePlaces());
    tool->close();
    open();
    type(0, {"TITLE"});
    EXPECT_EQ(press("SaveOperation1"), "done.");
    EXPECT_THAT(ogrinfo(folder / "people.shp"), AllOf(HasSubstr("POLYGON"), HasSubstr("TITLE (String) = O'Brien")));
}

TEST_F(StructureEditor, RefusalsWriteNothing) {
    const std::pair<QStringList, std::string> cases[] = {{{"name", "CHARACTER"}, "there is no update."},
                                                         {{"NAME", "Numeric"}, "wrong field type of \"NAME\""},
                                                         {{"TITLE", "Float"}, "can't be changed from Character"},
                                                         {{"RATE", "Character"}, "There is already a field"}};
    open();
    press("bbtnIns");
    for (const auto& [cells, message] : cases) {
        type(0, cells);
        EXPECT_THAT(press("SaveOperation1").toStdString(), HasSubstr(message));
    }
    type(0, {"TITLE"});
    {
        const test::FileFault diskFull(2, test::FileFault::FromThenOn, test::FileFault::writes);
        EXPECT_THAT(press("SaveOperation1").toStdString(), HasSubstr("Cannot save"));
    }
    window.reset();
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

TEST_F(StructureEditor, ASizeThatTheTableWouldNotHoldIsRefused) {
    struct Case {
        int row;
        QStringList cells;
        const char* field;
    };
    const Case refused[] = {
        {4, {"POP", "Numecric", "3"}, "POP"},      {0, {"NAME", "Character", "0"}, "NAME"},
        {0, {"NAME", "Character", "300"}, "NAME"}, {0, {"WHO", "Character", "2"}, "WHO"},
        {3, {"GONE", "logical", "5"}, "GONE"},     {5, {"EXTRA", "Character", ""}, "EXTRA"},
    };
    open();
    press("bbtnIns");
    for (const Case& c : refused) {
        const QStringList was = {grid().item(c.row, 1)->text(), grid().item(c.row, 2)->text(),
                                 grid().item(c.row, 3)->text()};
        type(c.row, c.cells);
        const QString message = press("SaveOperation1");
        EXPECT_THAT(message.toStdString(),
                    AllOf(HasSubstr(QString("field \"%1\" can't have width").arg(c.field).toStdString()),
                          Not(HasSubstr("done."))))
            << c.cells.join(' ').toStdString();
        type(c.row, was);
    }
    auto files = test::snapshot(folder.path());
    EXPECT_EQ(files.erase("people.shp") + files.erase("people.shx"), 2) << "the placeholder";
    EXPECT_EQ(files, before);

    type(0, {"FULLNAMEOFPERSON", "Character", "3"});
    type(4, {"POP", "Numecric", "8"});
    type(5, {"ADDED", "logical", ""});
    EXPECT_EQ(press("SaveOperation1"), "done.\r\rThe table stores the field \"FULLNAMEOFPERSON\" as \"FULLNAMEOF\".");
    EXPECT_THAT(test::snapshot(folder.path()),
                ElementsAre(Key("people.cpg"), Key("people.dbf"), Key("people.dbt"), Key("people.prj")));
    const char* const describe = R"py(
import dbfread, sys
print(*(f"{f.name} {f.type}{f.length}.{f.decimal_count}" for f in dbfread.DBF(sys.argv[1]).fields))
)py";
    EXPECT_EQ(test::python(describe, {folder / "people.dbf"}),
              "FULLNAMEOF C3.0 RATE N6.2 NOTES M10.0 GONE L1.0 POP N8.0 ADDED L1.0\n");
}

TEST_F(StructureEditor, SavingKeepsWhatWasNotEdited) {
    open();
    type(0, {"POP", "Character", "20"});
    type(4, {"NAME", "Numecric", "5"});
    grid().setCurrentCell(3, 1);
    press("bbtnDel");
    press("bbtnIns");
    type(4, {"GONE", "date"});
    EXPECT_EQ(press("SaveOperation1"), "done.");
    EXPECT_FALSE(tool->isVisible());
    EXPECT_THAT(test::snapshot(folder.path()),
                ElementsAre(Key("people.cpg"), Key("people.dbf"), Key("people.dbt"), Key("people.prj")));
    const char* const describe = R"py(
import dbfread, sys
table = dbfread.DBF(sys.argv[1])
print(*(f"{f.name} {f.type}{f.length}.{f.decimal_count}" for f in table.fields), *next(iter(table)).values())
)py";
    EXPECT_EQ(test::python(describe, {folder / "people.dbf"}),
              "POP C20.0 RATE N6.2 NOTES M10.0 NAME N5.0 GONE D8.0 Ada 1.25 a long note 12345 None\n");
}

/// A table without a ".cpg" by hand: its language byte, fields and records.
void writeTable(const os::Path& path, int language, const char* fields, const char* records) {
    test::python(R"py(
import ast, struct, sys
fields, records = ast.literal_eval(sys.argv[3]), ast.literal_eval(sys.argv[4])
size = 1 + sum(width for _, _, width, _ in fields)
header = struct.pack("<4BIHH17xB2x", 3, 126, 1, 1, len(records), 33 + 32 * len(fields), size, int(sys.argv[2]))
descriptors = b"".join(struct.pack("11sc4xBB14x", name.encode(), kind.encode(), width, decimals)
                       for name, kind, width, decimals in fields)
open(sys.argv[1], "wb").write(header + descriptors + b"\r" + b"".join(b" " + record.encode("cp1252")
                                                                      for record in records) + b"\x1a")
)py",
                 {path, std::to_string(language), fields, records});
}

const char* const describeTable = R"py(
import dbfread, sys
table = dbfread.DBF(sys.argv[1], encoding="cp1252", recfactory=lambda pairs: [value for _, value in pairs])
print(hex(open(sys.argv[1], "rb").read()[29]), *(f"{f.name} {f.type}{f.length}" for f in table.fields))
print(*table)
)py";

TEST_F(StructureEditor, KeepsTheTablesEncodingAndMeasuresInItsBytes) {
    writeTable(folder / "greek.dbf", 0x57, R"([("NAME", "C", 10, 0)])", R"(["Alpha     ", "Gämma     "])");
    open("greek.dbf");
    type(0, {"NAME", "Character", "4"});
    EXPECT_THAT(press("SaveOperation1").toStdString(), HasSubstr("the table would hold it with width 5"));
    type(0, {"NAME", "Character", "5"});
    EXPECT_EQ(press("SaveOperation1"), "done.");
    EXPECT_FALSE(os::findFile(folder / "greek.cpg"));
    EXPECT_EQ(test::python(describeTable, {folder / "greek.dbf"}), "0x57 NAME C5\n['Alpha'] ['Gämma']\n");
}

TEST_F(StructureEditor, EditsFieldsOfOneNameEachInItsPlace) {
    writeTable(folder / "twins.dbf", 0, R"([("Point_ID", "C", 12, 0), ("Point_ID", "N", 9, 0)])",
               R"(["P-1               401", "P-2               402"])");
    open("twins.dbf");
    EXPECT_EQ(press("SaveOperation1"), "there is no update.");
    type(1, {"Point_ID", "Numecric", "10"});
    EXPECT_EQ(press("SaveOperation1"), "done.");
    EXPECT_EQ(test::python(describeTable, {folder / "twins.dbf"}),
              "0x0 Point_ID C12 Point_ID N10\n['P-1', 401] ['P-2', 402]\n");
}

}  // namespace
}  // namespace qrngis
