#include "dbtool/windows/merge_window.h"

#include "tests/dbtool/support/tool_test.h"
#include "tests/support/qt/windows.h"

namespace dbtool {
namespace {

using namespace testing;

class MergeWindow : public ToolTest {
protected:
    MergeWindow() {
        createPeople();
        create("towns.dbf", {"WHO,C,8,0", "TOWN,C,8,0"}, {"Bob|Oslo", "Cy|Rome"});
        window.show();
    }

    void chooseFiles(const std::string& output) {
        dialogs.choices = {{path("people.dbf")}, {path("towns.dbf")}, {path(output)}};
        press({"Button8", "Button9", "Button10"});
    }
    void press(std::initializer_list<const char*> buttons) {
        for (const char* button : buttons) test::click(window, button);
    }

    test::ScriptedDialogs dialogs;
    Tmerge23fullf window{nullptr};
};

TEST_F(MergeWindow, MergesAndOverwritesSource1) {
    press({"Button1"});
    chooseFiles("out.dbf");
    press({"Button1", "Button14", "Button6", "Button16", "Button7"});
    test::find<QListWidget>(window, "ListBox3").setCurrentRow(5);
    press({"Button5", "Button3"});
    test::enter(window, "merge1fld1", "name");
    test::enter(window, "mergesffld1", "who");
    dialogs.buttons = {QMessageBox::Yes};
    press({"Button3"});

    EXPECT_THAT(dialogs.messages, ElementsAre("DBF1: file not found -- ", "geoid10 is not a valid expression (File 1).",
                                              "Done. Overwrite Source 1 File With Output File?"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_THAT(readIndependently("people.dbf"),
                ElementsAre("NAME|AGE|BORN|OK|NOTE|TOWN", "Cy|85|1940-03-04|True|old|Rome", "Ann|34|1991-01-02|False||",
                            "Bob|51||True|two|Oslo"));
}

TEST_F(MergeWindow, DeletesNeitherASourceNorAnOutputThatIsToStay) {
    os::writeFile(path("out.dbf"), "mine");
    const auto before = test::snapshot(folder.path());
    chooseFiles("TOWNS.dbf");
    press({"Button1"});
    chooseFiles("out.dbf");
    press({"Button1", "Button14", "Button6", "Button3"});
    EXPECT_THAT(dialogs.messages, ElementsAre("The output file cannot be one of the source files.",
                                              "File exists, delete?", "DBF3: No merge fields specified."));
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

}  // namespace
}  // namespace dbtool
