#include "dbtool/controls/choice_boxes.h"
#include "dbtool/controls/field_list_manager.h"
#include "dbtool/controls/memo.h"
#include "dbtool/controls/reorder_list.h"
#include "tests/support/qt/windows.h"

namespace dbtool {
namespace {

using namespace testing;

TEST(ChoiceBoxes, AnswerWithHotKeyOrIndex) {
    test::ScriptedDialogs dialogs;
    const auto pressing = [](const char* name) { return [name](QDialog& box) { test::click(box, name); }; };
    dialogs.visitors = {pressing("button1"), pressing("button2"),
                        [](QDialog& box) { EXPECT_EQ(test::find<QLabel>(box, "Message").text(), "a\nb\nc"); }};
    for (const QChar expected : {u'U', u'I', u' '}) {
        EXPECT_EQ(ChoiceBox("Index", '!', "a\r\nb;c centertext", "use_It   D&iscard_It"), expected);
    }
    dialogs.visitors = {pressing("okButton"), [](QDialog& box) { test::enter(box, "rGroup", "2"); }};
    EXPECT_EQ(RadioChoice("Type", "&A &B &C"), 0);
    EXPECT_EQ(RadioChoice("Type", "&A &B &C"), 2);
}

TEST(FieldListManager, MovesAndReordersEntries) {
    TDualListDlg manager(nullptr);
    manager.setFields({"A", "B", "C", "D"}, {});
    manager.show();
    auto& displayed = test::find<ReorderList>(manager, "SrcList");
    EXPECT_FALSE(test::find(manager, "ExAllBtn").isEnabled());
    for (const int row : {0, 1, 2}) displayed.item(row)->setSelected(true);
    test::click(manager, "IncludeBtn");
    test::click(manager, "ExAllBtn");
    EXPECT_THAT(manager.displayedFields(), ElementsAre("D", "C", "B", "A"));
    emit displayed.dropped(3, 1);
    EXPECT_THAT(manager.displayedFields(), ElementsAre("D", "A", "C", "B"));
    test::click(manager, "IncAllBtn");
    EXPECT_FALSE(test::find(manager, "IncludeBtn").isEnabled());
}

TEST(Memo, KeepsItsCaptionBesideIt) {
    dataset::TDataSource source;
    QWidget window;
    TVkMemo memo(source);
    memo.setParent(&window);
    memo.setObjectName("Notes");
    window.show();
    memo.SetCaption("Remarks");
    memo.setGeometry(200, 50, 100, 100);
    memo.setObjectName("Other");
    const QLabel& label = test::find<QLabel>(window, "OtherCaption");
    EXPECT_THAT(label.geometry().right(), AllOf(Gt(180), Lt(200)));
    memo.SetCaptionPos(dbengine::cpBottomLeft);
    EXPECT_GE(label.y(), 150);
    memo.SetCaption("");
    EXPECT_EQ(window.findChild<QLabel*>(), nullptr);
}

}  // namespace
}  // namespace dbtool
