#include "dbtool/windows/browse_window.h"

#include <random>

#include "dbengine/base/bytes.h"

#include "dbtool/controls/grid.h"
#include "dbtool/controls/memo.h"
#include "tests/dbtool/support/tool_test.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"
#include "tests/support/qt/windows.h"

namespace dbtool {
namespace {

using namespace testing;

class BrowseWindow : public ToolTest {
protected:
    BrowseWindow() { window.show(); }

    void click(const char* button) { test::click(window, button); }
    void choose(const char* button, const std::string& file) {
        dialogs.choices.push_back({path(file)});
        click(button);
    }
    void answer(const char* button, const QString& text) {
        dialogs.inputs.push_back(text);
        click(button);
    }
    void openPeople(const Lines& tags = {}) {
        createPeople(tags);
        choose("OpenButton", "people.dbf");
    }
    void willPress(const char* button) {
        dialogs.visitors.push_back([button](QDialog& box) { test::click(box, button); });
    }
    void assign(const QString& field, const QString& value) {
        test::enter(window, "AdvEdit1", field);
        test::enter(window, "AdvEdit2", value);
        click("Button1");
    }
    void enterMemoView() {
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 4)).center());
    }
    /// The first column, from the top.
    QString shown() {
        QStringList cells;
        for (int row = 0; row < grid.RowCount(); ++row) cells << grid.model()->index(row, 0).data().toString();
        return cells.join(' ');
    }
    QString record() { return test::find<QLabel>(window, "Label3").text(); }

    test::ScriptedDialogs dialogs;
    ToolState state{folder.path()};
    Tfrmdbrowse window{state, nullptr};
    TVkGrid& grid = test::find<TVkGrid>(window, "VkGrid1");
};

TEST_F(BrowseWindow, SortsAndFinds) {
    openPeople();
    click("FindButton");
    answer("SortButton", "name  ");
    EXPECT_EQ(shown(), "Ann Bob Cy");
    EXPECT_EQ(grid.DepressedColumn(), 0);
    answer("FindButton", "Bo");
    answer("FindButton", "Zed");
    EXPECT_EQ(record(), "3/3");
    answer("SortButton", "100 - AGE");
    EXPECT_EQ(shown(), "Cy Bob Ann");
    grid.DepressColumnTitle(3);
    EXPECT_EQ(shown(), "Ann Cy Bob");
    QTest::mouseClick(&test::find(window, "Corner"), Qt::RightButton);
    grid.DepressColumnTitle(4);
    answer("SortButton", "nonsense(");
    EXPECT_EQ(shown(), "Cy Ann Bob");
    EXPECT_THAT(dialogs.messages,
                ElementsAre("Database is not sorted", "Couldn't find Zed", "Database is in natural order now",
                            "Cannot sort on MEMO field", "Bad key expression"));
}

TEST_F(BrowseWindow, FindOnADateOrNumberOrderFindsNothingForATextThatIsNone) {
    openPeople();
    answer("SortButton", "BORN");
    EXPECT_EQ(shown(), "Cy Ann Bob");
    click("nbFirst");
    answer("FindButton", "garbage");
    answer("FindButton", "19991231");
    EXPECT_EQ(record(), "1/3");
    answer("FindButton", "01/02/1991");
    EXPECT_EQ(record(), "2/3");
    answer("SortButton", "AGE");
    answer("FindButton", "abc");
    EXPECT_EQ(record(), "2/3");
    EXPECT_THAT(dialogs.messages, ElementsAre("Couldn't find garbage", "Couldn't find 19991231", "Couldn't find abc"));
}

TEST_F(BrowseWindow, FiltersAndCounts) {
    openPeople();
    answer("FilterButton", "AGE > 40");
    answer("FilterButton", "AGE >");
    answer("FilterButton", "AGE");
    click("CountButton");
    EXPECT_EQ(shown(), "Cy Bob");
    click("nbNext");
    answer("FilterButton", "AGE > 99");
    EXPECT_EQ(shown() + " " + record(), "Cy Ann Bob 3/3");
    EXPECT_THAT(dialogs.messages, ElementsAre("Expression is not a valid dBase expression",
                                              "Expression does not evaluate to TRUE or FALSE", "Counted 2 records",
                                              "No records match the filter.\rDatabase will not be filtered."));
}

TEST_F(BrowseWindow, UsesAndDiscardsTheProductionIndex) {
    openPeople({"BYNAME,F,F,NAME", "", "OLDEST,T,F,AGE", ""});
    EXPECT_EQ(shown(), "Ann Bob Cy");
    dialogs.visitors = {[](QDialog& picker) {
        test::click(picker, "DiscardMdxBtn");
        test::find<QListWidget>(picker, "ListBox1").setCurrentRow(1);
        test::click(picker, "SelectBtn");
    }};
    click("SortButton");
    EXPECT_EQ(shown(), "Cy Bob Ann");

    willPress("button2");
    choose("OpenButton", "people.dbf");
    EXPECT_EQ(shown(), "Cy Ann Bob");
    EXPECT_THAT(fileNames(), ElementsAre("people.dbf", "people.dbt"));
    EXPECT_EQ(os::readFile(path("people.dbf"))[dbengine::mdxFlagOffset], 0);
}

TEST_F(BrowseWindow, OpensATableWhoseIndexIsDamagedWithoutItOrDiscardsIt) {
    const std::pair<std::string, std::function<void(std::string&)>> cases[] = {
        {"random bytes in a node",
         [](std::string& bytes) {
             std::mt19937 random(5);
             for (std::size_t i = 2048; i < 3072; ++i) bytes[i] = static_cast<char>(random());
         }},
        {"a cut file", [](std::string& bytes) { bytes.resize(2600); }},
        {"a zero node number",
         [](std::string& bytes) { std::fill_n(&bytes[dbengine::load32(&bytes[512 + 32]) * std::size_t{512}], 4, 0); }},
    };
    int round = 0;
    for (const auto& [damage, change] : cases) {
        for (const char* button : {"button1", "button2"}) {
            SCOPED_TRACE(damage + " " + button);
            const std::string table = "t" + std::to_string(++round) + ".dbf";
            const std::string mdx = path("t" + std::to_string(round) + ".mdx");
            create(table, {"NAME,C,8,0"}, {"Cy", "Ann", "Bob"}, {"BYNAME,F,F,NAME", ""});
            std::string bytes = os::readFile(mdx);
            change(bytes);
            os::writeFile(mdx, bytes);

            willPress(button);
            choose("OpenButton", table);
            EXPECT_THAT(dialogs.takeMessages(),
                        ElementsAre(AllOf(Property(&QString::toStdString, HasSubstr("Error # 222")),
                                          Property(&QString::toStdString, HasSubstr(mdx)))));
            EXPECT_EQ(record(), "1/3");
            EXPECT_EQ(shown(), "Cy Ann Bob");
            answer("SortButton", "NAME");
            EXPECT_EQ(shown(), "Ann Bob Cy");
            const bool discarded = std::string(button) == "button2";
            EXPECT_EQ(os::findFile(mdx).has_value(), !discarded);
            EXPECT_EQ(os::readFile(path(table))[dbengine::mdxFlagOffset] != 0, !discarded);
        }
    }
}

TEST_F(BrowseWindow, ATableThatLostRecordsAtItsEndOpensOnlyReadOnlyAndIsNeverWritten) {
    for (const char* table : {"t1.dbf", "t2.dbf"}) {
        create(table, {"NAME,C,8,0"}, {"Cy", "Ann", "Bob"});
        std::string bytes = os::readFile(path(table));
        bytes.resize(bytes.size() - 1 - 9);
        os::writeFile(path(table), bytes);
    }
    const auto before = test::snapshot(folder.path());
    for (const auto& [table, button] : {std::pair("t1.dbf", "button1"), std::pair("t2.dbf", "button2")}) {
        SCOPED_TRACE(button);
        willPress(button);
        choose("OpenButton", table);
        EXPECT_THAT(dialogs.takeMessages(),
                    ElementsAre(AllOf(Property(&QString::toStdString, HasSubstr("Error # 213")),
                                      Property(&QString::toStdString, HasSubstr("ends after 2 records")),
                                      Property(&QString::toStdString, HasSubstr("counts 3")))));
        const bool opened = std::string(button) == "button1";
        EXPECT_EQ(record(), opened ? "1/2" : "0/0");
        if (!opened) continue;
        EXPECT_EQ(shown(), "Cy Ann");
        EXPECT_EQ(window.windowTitle(), "dBrowse       [File is open ReadOnly]");
        QTest::keyClicks(&grid, "x");
        click("PackButton");
        EXPECT_THAT(dialogs.takeMessages(), ElementsAre("Cannot modify a read-only database table"));
    }
    window.close();
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

TEST_F(BrowseWindow, AReadOnlyTableSortsButNeverChanges) {
    createPeople({"BYAGE,F,F,AGE", ""});
    const auto before = test::snapshot(folder.path());
    dialogs.openReadOnly = true;
    choose("OpenButton", "people.dbf");
    EXPECT_EQ(window.windowTitle(), "dBrowse       [File is open ReadOnly]");
    EXPECT_EQ(shown(), "Cy Ann Bob");
    grid.DepressColumnTitle(0);
    EXPECT_EQ(shown(), "Ann Bob Cy");
    for (const char* button : {"ImportButton", "PackButton", "zapbutton", "Button1", "nbDelete"}) click(button);
    QTest::keyClicks(&grid, "x");
    window.close();
    EXPECT_THAT(dialogs.messages, AllOf(SizeIs(4), Each("Cannot modify a read-only database table")));
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

TEST_F(BrowseWindow, ExportsEveryVisibleRecordAndImportsItBack) {
    create("t.dbf", {"NAME,C,5,0", "AGE,N,3,0"}, {"Cy|85", "Ann|34", "Bob|51"});
    choose("OpenButton", "t.dbf");
    answer("SortButton", "NAME");
    answer("FilterButton", "AGE > 40");
    click("nbLast");
    for (const char* file : {"x.dbf", "x.csv", "x.txt", "x.xyz"}) choose("CopyToButton", file);
    EXPECT_EQ(record(), "1/3");
    EXPECT_THAT(readIndependently("x.dbf"), ElementsAre("NAME|AGE", "Bob|51", "Cy|85"));
    EXPECT_THAT(fileNames(), Not(Contains("x.xyz")));
    for (const char* file : {"x.dbf", "x.csv", "x.txt"}) choose("ImportButton", file);
    EXPECT_EQ(shown(), "Bob Bob Bob Bob Cy Cy Cy Cy");
    EXPECT_THAT(dialogs.messages, ElementsAre("Done", "Done", "Done", "Done.", "Done.", "Done."));
    EXPECT_THAT(readIndependently("t.dbf"), AllOf(SizeIs(10), Contains("Bob|51").Times(4)));
}

TEST_F(BrowseWindow, FailuresAreReportedAndNeverCalledDone) {
    os::writeFile(path("bad.dbf"), "no table");
    choose("OpenButton", "bad.dbf");
    EXPECT_FALSE(test::find(window, "SortButton").isEnabled());
    openPeople();
    std::filesystem::create_symlink(path("people.dbf"), path("link.dbf"));
    choose("CopyToButton", "link.dbf");
    choose("ImportButton", "PEOPLE.DBF");
    choose("ImportButton", "bad.dbf");
    choose("ImportButton", "missing.csv");
    {
        const test::FileFault fullDisk(1);
        choose("CopyToButton", "x.csv");
    }
    const os::File otherUser = os::File::open(path("people.dbf"));
    choose("ImportButton", "bad.dbf");
    click("PackButton");
    dialogs.buttons = {QMessageBox::Yes};
    click("zapbutton");

    const auto error = [](const char* code) { return Property(&QString::toStdString, HasSubstr(code)); };
    EXPECT_THAT(dialogs.messages,
                ElementsAre(error("Error # 210"), "Cannot copy file to itself", "Cannot copy file to itself",
                            error("Error # 210"), error("Error # 2 "), error("Error # 101"),
                            "Could not lock the file for Append", error("Cannot pack"), _, error("Cannot zap")));
    EXPECT_EQ(shown(), "Cy Ann Bob");
}

TEST_F(BrowseWindow, DeletesPacksAndZapsOnlyOnYes) {
    openPeople();
    answer("SortButton", "NAME");
    dialogs.buttons = {QMessageBox::Ok, QMessageBox::Ok};
    for (const char* button : {"nbDelete", "nbDelete", "nbFirst", "nbDelete", "PackButton", "zapbutton"}) click(button);
    EXPECT_EQ(shown(), "Bob Cy");
    EXPECT_THAT(readIndependently("people.dbf"), ElementsAre(_, "Cy|85|1940-03-04|True|old", "Bob|51||True|two"));
    dialogs.buttons = {QMessageBox::Yes};
    click("zapbutton");
    EXPECT_EQ(record(), "0/0");
    EXPECT_THAT(dialogs.messages, ElementsAre("Delete Record ?", "Delete Record ?", _, _, "Records deleted."));
}

TEST_F(BrowseWindow, AssignFieldSetsEachVisibleRecordOnce) {
    openPeople({"BYAGE,F,F,AGE", ""});
    answer("FilterButton", "AGE < 60");
    assign("nope", "1");
    assign("age", "many");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("Field name not found, exiting procedure.", Ne("Done")));
    assign("age", "99");
    EXPECT_THAT(dialogs.messages, ElementsAre("Done"));
    EXPECT_THAT(readIndependently("people.dbf"),
                ElementsAre(_, StartsWith("Cy|85"), StartsWith("Ann|99"), StartsWith("Bob|99")));
    EXPECT_TRUE(grid.isVisible());
}

TEST_F(BrowseWindow, AssignFieldStoppedByTheIndexChangesNoRecord) {
    openPeople({"BYAGE,F,F,AGE", ""});
    // Another program changes the last age behind the index, so that keeping the index up to date fails there.
    const std::string bytes = os::readFile(path("people.dbf"));
    const std::size_t header = dbengine::load16(&bytes[8]);
    const std::size_t length = dbengine::load16(&bytes[10]);
    os::File::open(path("people.dbf"), os::Access::ReadWrite).writeAt(header + 2 * length + 9, " 52");
    assign("age", "99");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre(Ne("Done")));
    EXPECT_THAT(readIndependently("people.dbf"),
                ElementsAre(_, StartsWith("Cy|85"), StartsWith("Ann|34"), StartsWith("Bob|52")));
    assign("age", "99");
    EXPECT_THAT(dialogs.messages, ElementsAre("Done"));
    EXPECT_THAT(readIndependently("people.dbf"),
                ElementsAre(_, StartsWith("Cy|99"), StartsWith("Ann|99"), StartsWith("Bob|99")));
}

TEST_F(BrowseWindow, EditsMemosAndPostsOnClosing) {
    openPeople();
    enterMemoView();
    auto& memo = test::find<TVkMemo>(window, "VkMemo1");
    EXPECT_EQ(test::find<QLabel>(window, "Panel2").text(), "MEMO FIELD: NOTE");
    EXPECT_TRUE(memo.isVisible() && !test::find(window, "OpenButton").isVisible());
    QTest::keyClicks(&memo, "not ");
    click("nbCancel");
    EXPECT_EQ(memo.toPlainText(), "old");
    click("nbNext");
    EXPECT_FALSE(test::find(window, "BlobToFileButton").isEnabled());
    memo.insertPlainText("one\ntwo");
    click("nbNext");
    memo.insertPlainText("just ");
    click("BrowseModeButton");
    EXPECT_EQ(shown(), "Cy Ann Bob");
    window.close();
    EXPECT_THAT(readIndependently("people.dbf"),
                ElementsAre(_, EndsWith("|old"), EndsWith("|one/two"), EndsWith("|just two")));
}

TEST_F(BrowseWindow, AMemoPastTheEndOfItsFileIsReportedAndTheWindowGoesOn) {
    for (const int level : {dbengine::dBase3, dbengine::dBase4}) {
        dbengine::SetTableLevel(level);
        const std::string name = "notes" + std::to_string(level);
        create(name + ".dbf", {"NAME,C,8,0", "NOTE,M,10,0"}, {"Cy|old", "Ann|", "Bob|two"});
        std::filesystem::resize_file(path(name + ".dbt"), 1024);  // Bob's memo, the second, is gone
        const auto before = test::snapshot(folder.path());
        choose("OpenButton", name + ".dbf");
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 1)).center());
        auto& memo = test::find<TVkMemo>(window, "VkMemo1");
        ASSERT_TRUE(memo.isVisible());
        click("nbLast");
        const std::vector<QString> messages = dialogs.takeMessages();
        ASSERT_THAT(messages, SizeIs(1)) << level;
        EXPECT_THAT(messages[0].toStdString(),
                    AllOf(HasSubstr("Error # 1003 (Invalid memo address)"), HasSubstr("[CreateBlobDescriptor]")));
        EXPECT_EQ(memo.toPlainText(), "");
        QTest::keyClicks(&memo, "new");
        EXPECT_EQ(memo.toPlainText(), "") << "a damaged memo takes nothing";
        click("nbFirst");
        EXPECT_EQ(memo.toPlainText(), "old");
        click("BrowseModeButton");
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(shown(), "Cy Ann Bob");
        dialogs.choices.push_back({});  // the next open is cancelled, and closes this table
        click("OpenButton");
        EXPECT_TRUE(dialogs.takeMessages().empty()) << level;
        EXPECT_TRUE(test::snapshot(folder.path()) == before) << level;
    }
}

TEST_F(BrowseWindow, MovesBlobsBetweenFieldAndFile) {
    const std::string bytes("\0\1\x1A\r\xFF\n", 6);
    os::writeFile(path("in.bin"), bytes);
    os::writeFile(path("out.bin"), "kept");
    openPeople();
    enterMemoView();
    choose("FileToBlobButton", "in.bin");
    choose("BlobToFileButton", "out.bin");
    EXPECT_EQ(os::readFile(path("out.bin")), "kept");
    dialogs.buttons = {QMessageBox::Yes};
    choose("BlobToFileButton", "out.bin");
    EXPECT_EQ(os::readFile(path("out.bin")), bytes);
    click("DeleteBlobButton");
    EXPECT_FALSE(test::find(window, "DeleteBlobButton").isEnabled());
    EXPECT_EQ(readIndependently("people.dbf")[1], "Cy|85|1940-03-04|True|");
}

/// Types into the grid, or the editor that it opened, characters that have no key of their own.
void typeInto(TVkGrid& grid, const QString& text) {
    for (const QChar c : text) {
        QWidget* target = grid.focusWidget() ? grid.focusWidget() : &grid;
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_A, QString(c), Qt::NoModifier);
    }
}

/// Reads the NAME of each record of a shapefile's table as GDAL does, honouring its code-page file.
QString gdalNames(const std::string& table) {
    return QString::fromStdString(test::python(R"(
import sys
from osgeo import ogr
source = ogr.Open(sys.argv[1])
print(' '.join(feature.GetField('NAME') for feature in source.GetLayer()))
)",
                                               {table}))
        .trimmed();
}

TEST_F(BrowseWindow, ATableInUtf8ShowsAndTakesItsOwnText) {
    test::writeUtf8Places(path("places.shp"), 10);
    choose("OpenButton", "places.dbf");
    EXPECT_EQ(shown(), "Cataño Cañóvanas");

    typeInto(grid, "Añasco");
    QTest::keyClick(grid.focusWidget(), Qt::Key_Down);
    typeInto(grid, "ÑÑÑÑÑÑ");  // 12 bytes
    QTest::keyClick(grid.focusWidget(), Qt::Key_Up);
    QTest::keyClick(grid.focusWidget(), Qt::Key_Escape);
    answer("FilterButton", "NAME = 'Añasco'");
    EXPECT_EQ(shown(), "Añasco");
    answer("FilterButton", "");
    window.close();
    EXPECT_THAT(dialogs.messages, ElementsAre("'ÑÑÑÑÑÑ' does not fit in field 'NAME'"));
    EXPECT_EQ(gdalNames(path("places.shp")), "Añasco Cañóvanas");
}

TEST_F(BrowseWindow, FieldListManagerKnowsMovedColumns) {
    openPeople();
    grid.horizontalHeader()->moveSection(0, 4);
    willPress("OKBtn");
    click("FLMButton");
    EXPECT_EQ(shown(), "85 34 51");
    dialogs.visitors = {[](QDialog& manager) {
        test::find<QListWidget>(manager, "SrcList").setCurrentRow(0);
        test::click(manager, "IncludeBtn");
    }};
    click("FLMButton");
    EXPECT_EQ(shown(), "03/04/1940 01/02/1991 ");
}

}  // namespace
}  // namespace dbtool
