#include "dbtool/windows/create_window.h"

#include "dbtool/windows/structure_grid.h"
#include "tests/dbtool/support/tool_test.h"
#include "tests/support/faults.h"
#include "tests/support/qt/windows.h"

namespace dbtool {
namespace {

using namespace testing;

class CreateWindow : public ToolTest {
protected:
    CreateWindow() { window.show(); }

    /// Types into the current cell and those after it; a tab moves on.
    void type(const QString& keys) {
        for (const QChar c : keys) {
            QWidget* editor = grid.indexWidget(grid.currentIndex());
            QWidget* target = editor ? editor : &grid;
            c == '\t' ? QTest::keyClick(target, Qt::Key_Tab) : QTest::keyClick(target, c.toLatin1());
        }
    }
    void typeAt(int row, SheetColumn column, const QString& keys) {
        grid.moveTo(row, column);
        type(keys);
    }
    void choose(const char* command, const std::string& file) {
        dialogs.choices.push_back({path(file)});
        test::click(window, command);
    }
    QString label(const char* name) { return test::find<QLabel>(window, name).text(); }

    test::ScriptedDialogs dialogs;
    ToolState state{folder.path()};
    TDBFCreate window{state, nullptr};
    StructureGrid& grid = test::find<StructureGrid>(window, "Grid");
};

TEST_F(CreateWindow, CreatesATableAtTheChosenLevel) {
    test::click(window, "OptionSave");
    test::click(window, "MakeHeadButton");
    type("City Name\t\t20\t\tpop\tn\t9\t2\tnote\tx");
    dialogs.visitors = {[](QDialog& box) { test::enter(box, "rGroup", "5"); },
                        [](QDialog& box) { test::enter(box, "rGroup", "2"); }};
    choose("OptionSave", "towns.dbf");
    test::click(window, "MakeHeadButton");

    EXPECT_THAT(dialogs.messages, ElementsAre("No fields have been defined. Structure will not be saved.",
                                              "No DBF is open", "TOWNS.INC has been created"));
    EXPECT_THAT(fileNames(), ElementsAre("towns.dbf", "towns.fpt", "towns.inc"));
    EXPECT_THAT(readIndependently("towns.dbf"), ElementsAre("CITY_NAME|POP|NOTE"));
    EXPECT_EQ(label("RecSizeBytes"), "40, remaining 32727 bytes");
    EXPECT_EQ(label("FieldOf"), "1 of 3");
    EXPECT_EQ(dbengine::tableSettings.level, dbengine::dBase3);
}

TEST_F(CreateWindow, ARejectedCellHoldsTheUserAndTheSave) {
    createPeople();
    choose("OptionOpen", "people.dbf");
    const auto before = test::snapshot(folder.path());
    type("age\t");
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(2, 2)).center());
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 0));
    dialogs.buttons = {QMessageBox::Yes};
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_THAT(dialogs.messages, Contains("Field Name already in use").Times(3));
    dialogs.buttons = {QMessageBox::No};
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

TEST_F(CreateWindow, RenamedMovedAndSortedFieldsKeepTheirData) {
    createPeople();
    choose("OptionOpen", "people.dbf");
    EXPECT_TRUE(grid.indexWidget(grid.currentIndex())) << "the current cell shows its editor";
    type("who");
    test::click(window, "SortButton");
    EXPECT_TRUE(grid.indexWidget(grid.currentIndex()));
    dialogs.inputs = {"BO  ", "zz"};
    test::click(window, "FindRow");
    type("day");
    test::click(window, "CutPasteButton");
    test::click(window, "LastRow");
    test::click(window, "CutPasteButton");
    test::click(window, "FirstRow");
    test::click(window, "EraseRow");
    test::click(window, "InsertRow");
    type("extra");
    test::click(window, "OptionNumeric");
    test::click(window, "FindRow");
    test::click(window, "OptionSave");
    EXPECT_THAT(dialogs.messages, ElementsAre("zz not found."));
    EXPECT_THAT(readIndependently("people.dbf"), ElementsAre("EXTRA|NOTE|OK|WHO|DAY", "|old|True|Cy|1940-03-04",
                                                             "||False|Ann|1991-01-02", "|two|True|Bob|"));
}

TEST_F(CreateWindow, AnEmptiedNameDropsItsField) {
    create("t.dbf", {"A,C,1,0", "B,C,1,0"}, {"a|b"});
    choose("OptionOpen", "t.dbf");
    grid.item(0, nameColumn)->setText("");
    typeAt(1, nameColumn, "c");
    test::click(window, "OptionSave");
    EXPECT_THAT(readIndependently("t.dbf"), ElementsAre("C", "b"));
}

TEST_F(CreateWindow, SaveAsModifiesOrOverwritesAnExistingTable) {
    create("mine.dbf", {"A,C,5,0"}, {"mine"});
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        create(std::to_string(answer) + ".dbf", {"X,C,1,0", "B,C,6,0"}, {"x|theirs"});
        choose("OptionOpen", "mine.dbf");
        type("b");
        dialogs.buttons = {answer};
        choose("OptionSaveAs", std::to_string(answer) + ".dbf");
        EXPECT_EQ(readIndependently(std::to_string(answer) + ".dbf").back(), answer == QMessageBox::Yes  ? "their"
                                                                             : answer == QMessageBox::No ? "mine"
                                                                                                         : "x|theirs");
    }
    EXPECT_THAT(readIndependently("mine.dbf"), ElementsAre("A", "mine"));
}

TEST_F(CreateWindow, AFullDiskIsReportedAndLeavesTheTableAsItWas) {
    createPeople({"BYNAME,F,F,NAME", ""});
    choose("OptionOpen", "people.dbf");
    typeAt(0, widthColumn, "40\t");
    const auto before = test::snapshot(folder.path());
    for (int nth = 1;; ++nth) {
        ASSERT_LT(nth, 200);
        dialogs.buttons = {QMessageBox::Yes, QMessageBox::Yes};
        {
            // Room is made before the answer, so an emptied table would be saved.
            const test::FileFault fullDisk(nth, test::FileFault::Once, test::FileFault::writes);
            test::click(window, "OptionSave");
        }
        if (test::snapshot(folder.path()) != before) break;
        const std::vector<QString> messages = dialogs.takeMessages();
        ASSERT_THAT(messages, SizeIs(1)) << "write " << nth;
        EXPECT_THAT(messages[0].toStdString(),
                    AllOf(Not(HasSubstr("empty the file")), ContainsRegex("Error # (101|29|1005) |No space left")))
            << "write " << nth;
    }
    EXPECT_THAT(readIndependently("people.dbf"), Contains("Cy|85|1940-03-04|True|old"));
    EXPECT_EQ(grid.item(0, widthColumn)->text(), " 40");
}

TEST_F(CreateWindow, ADamagedTableIsEmptiedOnlyOnYes) {
    os::writeFile(path("bad.dbf"), "no table");
    choose("OptionOpen", "bad.dbf");
    EXPECT_THAT(dialogs.takeMessages().at(0).toStdString(), HasSubstr("cannot be opened due to error:\r\nError # 210"));
    type("a");
    dialogs.buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes};
    choose("OptionSaveAs", "bad.dbf");
    EXPECT_THAT(dialogs.messages.back().toStdString(), EndsWith("\rDo you want to empty the file?"));
    EXPECT_EQ(os::readFile(path("bad.dbf")), "no table");
    choose("OptionSaveAs", "bad.dbf");
    EXPECT_THAT(readIndependently("bad.dbf"), ElementsAre("A"));
}

}  // namespace
}  // namespace dbtool
