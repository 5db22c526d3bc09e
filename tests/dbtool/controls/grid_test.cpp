#include "dbtool/controls/grid.h"

#include "dbtool/controls/column_editor.h"
#include "dbtool/controls/record_scroll_bar.h"
#include "dbtool/controls/reorder_list.h"
#include "platform/dataset/typed_fields.h"
#include "tests/dbtool/support/tool_test.h"
#include "tests/support/qt/windows.h"

namespace dbtool {
namespace {

using namespace testing;

class Grid : public ToolTest {
protected:
    Grid() {
        table.CreateAndOpen(createPeople());
        grid.resize(500, 200);
        grid.show();
    }

    QWidget* keyTarget() { return grid.focusWidget() ? grid.focusWidget() : &grid; }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(keyTarget(), key, modifiers); }
    void type(const QString& text) {
        for (const QChar c : text) QTest::keyClick(keyTarget(), c.toLatin1());
    }
    QRect cell(int row, int column) { return grid.visualRect(grid.model()->index(row, column)); }
    QColor colourAt(int row, int column) {
        return grid.viewport()->grab().toImage().pixelColor(cell(row, column).topLeft());
    }
    QStringList titles() {
        QStringList texts;
        for (const TVkColumn& column : grid.Columns().Items) texts << column.titleCaption();
        return texts;
    }

    test::ScriptedDialogs dialogs;
    dbengine::TVkDbf table;
    dataset::TDataSource source{&table};
    TVkGrid grid{source};
};

TEST_F(Grid, TypingEditsAndAppends) {
    type("Cyril");
    press(Qt::Key_Tab);
    type("8x");
    press(Qt::Key_Down);
    EXPECT_THAT(dialogs.takeMessages(), SizeIs(1));
    EXPECT_EQ(table.RecNo(), 1);
    press(Qt::Key_Escape);
    press(Qt::Key_Tab);
    type("12251939");
    press(Qt::Key_Tab);
    type("x ");

    press(Qt::Key_Down);
    press(Qt::Key_Home);
    type("Gone");
    press(Qt::Key_Return);
    press(Qt::Key_Escape);
    for (int i = 0; i < 4; ++i) press(Qt::Key_Down);
    type("Dee");
    press(Qt::Key_Up);
    EXPECT_THAT(readIndependently("people.dbf"), ElementsAre(_, "Cyril|85|1939-12-25|False|old", StartsWith("Ann|"),
                                                             StartsWith("Bob|"), StartsWith("Dee|")));
}

TEST_F(Grid, KeysThatChangeNothingAppendNothing) {
    table.Last();
    press(Qt::Key_Down);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type("x");
    press(Qt::Key_Up);
    EXPECT_THAT(readIndependently("people.dbf"), SizeIs(4));
    EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(Grid, SwitchesStopEditsAndAppends) {
    grid.AutoAppend = false;
    table.Last();
    press(Qt::Key_Down);
    EXPECT_FALSE(table.Editing());
    grid.SetColumns({{.FieldName = "name", .ReadOnly = true}});
    type("x");
    EXPECT_FALSE(table.Editing());
}

TEST_F(Grid, ASecondClickTogglesALogicalInItsOwnWords) {
    dynamic_cast<dataset::TBooleanField&>(table.FieldByName("OK")).DisplayValues = "Yes;No";
    for (const char* expected : {"No", "Yes"}) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(1, 3).center());
        EXPECT_EQ(table.FieldByName("OK").AsString(), expected);
    }
}

TEST_F(Grid, EachBoxStyleTellsTrueFromFalse) {
    for (int style = bbCheckBox; style <= bbDotRed; ++style) {
        grid.SetBooleanBox(TVkBooleanBox(style));
        const auto picture = [&](int row) { return grid.viewport()->grab(cell(row, 3)).toImage(); };
        EXPECT_NE(picture(0), picture(1)) << style;
        EXPECT_EQ(picture(0), picture(2)) << style;
    }
}

TEST_F(Grid, DeletedRecordsAreRedUntilRestored) {
    dialogs.buttons = {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Ok};
    press(Qt::Key_Delete, Qt::ControlModifier);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(colourAt(0, 1), Qt::red);
    EXPECT_NE(colourAt(1, 1), Qt::red);
    grid.OnChangeColorsEvent = [&](int, TColorMap& colors) {
        if (table.RecNo() == 1) colors.DeletedColor = Qt::yellow;
    };
    EXPECT_EQ(colourAt(0, 1), Qt::yellow);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(table.ActiveDeleted());
    EXPECT_THAT(dialogs.messages, ElementsAre("Delete Record ?", "Restore Record ?", "Restore Record ?"));
}

TEST_F(Grid, ThePressedTitleFollowsMovedColumns) {
    QWidget* header = grid.horizontalHeader()->viewport();
    QTest::mouseClick(header, Qt::RightButton, {}, {cell(0, 2).center().x(), 5});
    EXPECT_EQ(grid.DepressedColumn(), 2);
    grid.horizontalHeader()->moveSection(0, 3);
    EXPECT_EQ(grid.DepressedColumn(), 1);
    EXPECT_THAT(titles(), ElementsAre("AGE", "BORN", "OK", "NAME", "NOTE"));
    EXPECT_EQ(grid.model()->index(0, 3).data().toString(), "Cy");
    grid.SetDepressDisabled(true);
    grid.DepressColumnTitle(0);
    EXPECT_EQ(grid.DepressedColumn(), -1);
}

TEST_F(Grid, ScrollsThroughATableOfWhichItHoldsAScreenful) {
    Lines rows;
    for (int n = 1; n <= 500; ++n) rows.push_back(std::to_string(n));
    table.CreateAndOpen(create("many.dbf", {"N,N,4,0"}, rows));
    RecordScrollBar bar(source);
    EXPECT_THAT(grid.model()->rowCount(), AllOf(Gt(3), Lt(20)));
    bar.setSliderPosition(300);
    EXPECT_EQ(table.RecNo(), 300);

    const int top = grid.model()->index(0, 0).data().toInt();
    QWheelEvent wheel({}, {}, {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_EQ(grid.model()->index(0, 0).data().toInt(), top + QApplication::wheelScrollLines());
    EXPECT_EQ(bar.value(), table.RecNo());

    table.SetFilterTo("N < 100");
    bar.triggerAction(QScrollBar::SliderToMinimum);
    bar.triggerAction(QScrollBar::SliderSingleStepAdd);
    EXPECT_EQ(table.RecNo(), 2);
    bar.triggerAction(QScrollBar::SliderToMaximum);
    EXPECT_EQ(table.RecNo(), 99);
}

TEST_F(Grid, ReadsSavedColumns) {
    grid.setProperty("savedColumns",
                     QStringList{"cvColumn=1", "cvFieldNameStr=age", "cvWidthStr=77", "cvColorStr=clLime",
                                 "cvTitleCaptionStr=Years", "cvFontStr=Serif,clNavy,268"});
    EXPECT_THAT(titles(), ElementsAre("", "Years"));
    EXPECT_EQ(grid.columnWidth(1), 77);
    EXPECT_EQ(colourAt(1, 1), Qt::green);
    const ColumnLook& look = grid.Columns().Items[1].Cells;
    EXPECT_TRUE(look.Font->bold() && look.Font->pointSize() == 12 && look.FontColor == QColor("navy"));
}

TEST_F(Grid, ColumnEditorChangesColumnsOnlyOnOk) {
    const auto rework = [](QDialog& editor) {
        auto& list = test::find<ReorderList>(editor, "ColumnList");
        EXPECT_EQ(list.count(), 0);
        test::click(editor, "AddAllFields");
        test::click(editor, "DeleteButton");
        emit list.dropped(0, 2);
        test::enter(editor, "TitleCaption", "Years");
        EXPECT_EQ(list.currentItem()->text(), "2-Years");
        test::enter(editor, "ColColor", "clYellow");
        test::enter(editor, "ColWidth", "wide");
        test::click(editor, "OkButton");
        test::enter(editor, "ColWidth", "90");
        test::enter(editor, "ColAlignment", "taCenter");
        test::click(editor, "NewButton");
        test::enter(editor, "ColFieldName", "NAME");
    };
    dialogs.visitors = {rework, [&](QDialog& editor) {
                            rework(editor);
                            test::click(editor, "OkButton");
                        }};
    EXPECT_FALSE(EditVkGridColumns(&grid.Columns()));
    EXPECT_FALSE(grid.Columns().Customized);
    EXPECT_TRUE(EditVkGridColumns(&grid.Columns()));
    EXPECT_THAT(dialogs.messages, AllOf(SizeIs(2), Each("'wide' is not a valid integer value")));
    EXPECT_THAT(titles(), ElementsAre("born", "ok", "Years", "note", "name"));
    EXPECT_EQ(grid.columnWidth(2), 90);
    EXPECT_EQ(grid.Columns().Items[2].Cells.Alignment, dataset::taCenter);
    EXPECT_EQ(colourAt(1, 2), Qt::yellow);
    EXPECT_EQ(grid.model()->index(0, 4).data().toString(), "Cy");
}

}  // namespace
}  // namespace dbtool
