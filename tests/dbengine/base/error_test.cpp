#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/base/host.h"
#include "dbengine/base/memory.h"
#include "dbengine/base/strings.h"
#include "tests/dbengine/support/engine_test.h"
#include "tests/support/processes.h"

namespace dbengine {
namespace {

using Errors = EngineTest;

TEST_F(Errors, TextsComeFromTheTable) {
    EXPECT_EQ(ErrorText(0), "");
    EXPECT_EQ(ErrorText(7), "Error # 7 (Undefined error)");
    EXPECT_EQ(ErrorText(215), "Error # 215 (No database in use)");
    EXPECT_EQ(ErrorText(227), "Error # 227 (Insufficient disk space )");
    EXPECT_EQ(ErrorText(1250), "Error # 1250 (Network Error)");
    EXPECT_EQ(ErrorText(-1), "Error # 65535 (Undefined error)");
}

TEST_F(Errors, UncheckedTheTextIsHandedOutOnceAndTheCodeStays) {
    SetError(2, "a.dbf [Use]");
    EXPECT_EQ(LastErrorText(), "Error # 2 (File not found)\r\na.dbf [Use]");
    EXPECT_EQ(LastErrorText(), "");
    EXPECT_EQ(errorState.DbfError, 2);
}

TEST_F(Errors, CheckedOneBoxOf255CharactersIsShownAndTheProgramEnds) {
    std::vector<std::string> shown;
    std::vector<int> exits;
    hostHooks.showMessage = [&](auto& text, auto& caption, MessageStyle) { shown = {caption, text}; };
    hostHooks.halt = [&](int code) { exits.push_back(code); };
    SetAutoErrorCheck(true);

    SetError(5, Replicate('x', 222) + "é and more");
    MemBlock block;
    FreeMem(block);

    EXPECT_THAT(shown, testing::ElementsAre("Program halted.",
                                            "Error # 5 (File access denied)\r\n" + Replicate('x', 222) + "é"));
    EXPECT_THAT(exits, testing::ElementsAre(5));
    EXPECT_EQ(takeError(), "9: Attempt to free NIL pointer [FreeMem()]");
}

TEST_F(Errors, RaiseOnErrorThrowsTheWholeMessage) {
    SetAutoErrorCheck(true);
    SetRaiseOnError(true);
    EXPECT_THAT([] { RecNo(); }, testing::ThrowsMessage<EVarkelError>(
                                     "Error # 215 (No database in use)\r\nNo database in use [RecNo]  WorkArea = 1"));
}

TEST_F(Errors, AHaltedProgramClosesItsTablesAndExitsWithTheCode) {
    test::Child child([&] {
        hostHooks.showMessage = [](auto&, auto&, MessageStyle) {};
        create("t.dbf", {{"A", 'C', 3}});
        const AppendBatch batch(*currentArea());
        appendRow({"one"});
        SetAutoErrorCheck(true);
        Field(9);
        return 0;
    });
    EXPECT_EQ(child.wait(), 220);
    open(1, "t.dbf", true);
    EXPECT_EQ(rows(), Rows{{"one"}});
}

}  // namespace
}  // namespace dbengine
