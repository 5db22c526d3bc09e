#include "tests/dbengine/dataset/dataset_test.h"
#include "tests/support/faults.h"

namespace dbengine {
namespace {

using namespace dataset;

using Editing = DataSetTest;

const Fields oddFields = {{"NAME", 'C', 6},  {"GEOID", 'N', 12},   {"HUGE", 'N', 20}, {"FINE", 'N', 24, 15},
                          {"BLANK", 'N', 5}, {"STARS", 'N', 4, 1}, {"BORN", 'D'},     {"NODATE", 'D'},
                          {"MAYBE", 'L'},    {"PRICE", 'N', 8, 2}};
const Row oddRow = {
    "old", "480019501001", "99999999999999999999", "12345678.123456789012345", "", "****", "19400229", "20201345",
    "?",   "00012.50"};

TEST_F(Editing, ShowsEveryValueWholeAndKeepsItsBytes) {
    write(oddFields, {oddRow});
    std::string expected = bytesOf("t.dbf");
    table.Open();
    Texts texts;
    for (const TField* field : table.Fields()) texts.push_back(field->AsString());
    EXPECT_THAT(texts, ElementsAre("old", "480019501001", "99999999999999999999", "12345678.123456789012345", "",
                                   "****", "02/29/1940", "", "", "12.5"));
    EXPECT_EQ(table.GetLongField("GEOID"), 480019501001);

    dateSettings.CenturyOn = false;
    table.Edit();
    for (TField* field : table.Fields()) field->SetAsString(field->AsString());
    table.SetCField("NAME", "new");
    table.Post();
    table.Close();
    EXPECT_EQ(bytesOf("t.dbf"), expected.replace(expected.find("old"), 3, "new"));
}

TEST_F(Editing, StoresWhatIsTypedOrSaysWhyNot) {
    struct Case {
        std::string field, typed, result;
    };
    const std::vector<Case> cases = {
        {"NAME", " too long", " too l"},
        {"GEOID", " +060372345001 ", " 60372345001"},
        {"GEOID", "1.5", "'1.5' is not a valid integer value for field 'GEOID'"},
        {"HUGE", "-9999999999999999998", "-9999999999999999998"},
        {"FINE", "-0.123456789012345678", "      -0.123456789012346"},
        {"BLANK", "123456", "'123456' does not fit in field 'BLANK'"},
        {"STARS", "", "    "},
        {"PRICE", "2.675", "    2.68"},
        {"PRICE", "1e3", " 1000.00"},
        {"PRICE", "nan", "'nan' is not a valid floating point value for field 'PRICE'"},
        {"BORN", "1/2/1899", "18990102"},
        {"BORN", "2024-02-29", "20240229"},
        {"BORN", "  /  /  ", "        "},
        {"BORN", "13/45/99", " Invalid date 13/45/99  MM/dd/yyyy  dddd, MMMM d, yyyy  \"/\" True  0"},
        {"MAYBE", "t", "T"},
        {"MAYBE", "False", "F"},
        {"MAYBE", "x", "'x' is not a valid boolean value for field 'MAYBE'"},
        {"NONE", "x", "Field 'NONE' not found"},
    };
    write(oddFields, {oddRow});
    table.Open();
    for (const auto& [field, typed, result] : cases) {
        const std::string refusal = refusalOf([&] { table.SetCField(field, typed); });
        table.Post();
        EXPECT_EQ(refusal.empty() ? table.Peek(table.FieldNo(field), 1) : refusal, result) << field << ' ' << typed;
    }

    DecimalSeparator = ',';
    table.SetCField("PRICE", "3,25");
    EXPECT_EQ(table.GetRealField("PRICE"), 3.25);
    EXPECT_EQ(table.GetField("PRICE"), "    3,25");
    table.SetRealField("PRICE", 0.5);
    table.SetRealField("BLANK", 2.5);
    EXPECT_EQ(table.GetField("PRICE") + table.GetField("BLANK"), "     0,5    3");
    table.FieldByName("BORN").SetAsVariant(std::chrono::year(12000) / 1 / 1);
    EXPECT_THAT(messages, ElementsAre("        Invalid date       "));
    EXPECT_EQ(table.GetDField("BORN"), BlankDate());
}

TEST_F(Editing, RefusesWhatMayNotBeChanged) {
    openPeople();
    TField& name = table.FieldByName("name");
    EXPECT_EQ(refusalOf([&] { name.SetAsString("x"); }), "Dataset not in edit or insert mode");
    name.ReadOnly = true;
    EXPECT_EQ(refusalOf([&] { table.SetCField("NAME", "x"); }), "Field 'NAME' cannot be modified");
    table.FieldByName("AGE").OnValidate = [](const Value&) { throw EDatabaseError("too old"); };
    EXPECT_EQ(refusalOf([&] { table.SetLongField("AGE", 200); }), "too old");
    EXPECT_FALSE(table.Modified());

    other.ReadOnly = true;
    openOther();
    EXPECT_EQ(refusalOf([&] { other.Append(); }), "Cannot modify a read-only dataset");
    EXPECT_EQ(refusalOf([&] { other.Delete(); }), "Cannot modify a read-only dataset");
}

TEST_F(Editing, AnUntouchedNewRecordIsDroppedByAMove) {
    openPeople();
    table.OnNewRecord = [&] { table.SetLongField("AGE", 1); };
    table.Insert();
    table.Next();
    EXPECT_EQ(table.RecCount(), 5);
    table.Insert();
    table.SetCField("NAME", "Kid");
    table.First();
    EXPECT_THAT(table.Lookup("NAME", {"Kid"}, "AGE"), ElementsAre(Value(1)));
}

TEST_F(Editing, DeletesRestoresAndHidesRecords) {
    openPeople();
    std::string events;
    table.BeforeRestore = [&] { events += table.ActiveDeleted() ? "before " : "? "; };
    table.AfterRestore = [&] { events += table.ActiveDeleted() ? "?" : "after"; };
    table.SetActiveDeleted(true);
    EXPECT_TRUE(table.ActiveDeleted() && table.Deleted());
    table.SetActiveDeleted(false);
    EXPECT_EQ(events, "before after");

    table.SetActiveDeleted(true);
    table.SetHideDeletedRecs(true);
    EXPECT_EQ(first(table), "Bob");
    while (!table.IsEmpty()) table.Delete();
    EXPECT_EQ(first(table), "");
    table.SetHideDeletedRecs(false);
    EXPECT_EQ(first(table), "Dora");
}

TEST_F(Editing, APushedEditComesBack) {
    openPeople();
    table.SetCField("NAME", "Draft");
    table.PushRecord();
    table.Cancel();
    table.Last();
    table.PopRecord();
    EXPECT_TRUE(table.Modified());
    table.Post();
    EXPECT_THAT(column(table), ElementsAre("Draft", "Bob", "Eve", "Al", "Bobby"));
}

TEST_F(Editing, AFailedWriteLeavesTheEditPendingAndTheRecordUnlocked) {
    openPeople();
    openOther();
    for (const bool checking : {true, false}) {
        SetAutoErrorCheck(checking);
        checking ? table.Edit() : table.Append();
        table.SetCField("NAME", "Kept");
        {
            const test::FileFault fullDisk(1, test::FileFault::FromThenOn);
            EXPECT_THAT(refusalOf([&] { table.Next(); }), HasSubstr("Error # 101"));
        }
        EXPECT_TRUE(other.FLock());
        other.UnLock();
        table.Post();
    }
    EXPECT_THAT(column(other), ElementsAre("Kept", "Bob", "Eve", "Al", "Bobby", "Kept"));
}

TEST_F(Editing, TwoUsersKeepEachOthersFields) {
    openPeople();
    openOther();
    table.SetCField("NAME", "Doris");
    other.SetLongField("AGE", 41);
    other.Post();
    table.Post();
    other.Refresh();
    EXPECT_EQ(other.GetField("NAME") + other.GetField("AGE"), "Doris    41");
}

TEST_F(Editing, ALockHeldByAnotherIsReportedAndLosesNothing) {
    openPeople();
    openOther();
    ASSERT_TRUE(other.FLock());
    table.SetCField("NAME", "Doris");
    EXPECT_EQ(refusalOf([&] { table.Next(); }), "Lock failed [Post]");
    EXPECT_EQ(first(table), "Doris");
    EXPECT_EQ(table.State(), dsEdit);
    table.SetActiveDeleted(true);
    EXPECT_THAT(messages, ElementsAre("Lock failed [Delete]"));
    other.UnLock();
    table.Append();

    ASSERT_TRUE(other.FLock());
    table.SetCField("NAME", "New");
    EXPECT_EQ(refusalOf([&] { table.Post(); }), "Lock failed [Insert]");
    other.SetCField("AGE", "7");
    other.Post();
    EXPECT_FALSE(table.RLock());
    other.UnLock();
    table.Post();
    EXPECT_THAT(column(other), ElementsAre("Doris", "Bob", "Eve", "Al", "Bobby", "New"));
}

TEST_F(Editing, TheLockEventsMayAskForAnotherTry) {
    openPeople();
    openOther();
    std::string asked;
    const auto yieldAtSecondCall = [&](char letter) {
        return [&, letter](TDataSet&, bool& retry) {
            if (asked.ends_with(letter)) other.UnLock();
            asked += letter;
            retry = true;
        };
    };
    table.OnRLockFailedOnPost = yieldAtSecondCall('P');
    table.OnRLockFailedOnDelete = yieldAtSecondCall('D');
    table.OnRLockFailedOnRestore = yieldAtSecondCall('R');
    table.OnALockFailedOnInsert = yieldAtSecondCall('I');
    const std::vector<std::function<void()>> changes = {
        [&] { table.SetCField("NAME", "Doris"), table.Post(); },
        [&] { table.SetActiveDeleted(true); },
        [&] { table.SetActiveDeleted(false); },
        [&] { table.Append(), table.SetCField("NAME", "New"), table.Post(); },
    };
    for (const auto& change : changes) {
        ASSERT_TRUE(other.FLock());
        change();
    }
    EXPECT_EQ(asked, "PPDDRRII");
    other.SetHideDeletedRecs(true);
    EXPECT_THAT(column(other), ElementsAre("Doris", "Bob", "Eve", "Al", "Bobby", "New"));
    EXPECT_THAT(messages, IsEmpty());
}

TEST_F(Editing, ExclusiveUseThatCannotBeHadLeavesTheTableOpen) {
    openPeople();
    openOther();
    EXPECT_THAT(refusalOf([&] { table.SetExclusive(true); }), HasSubstr("Error # 32"));
    EXPECT_TRUE(table.Active() && !table.Exclusive());
    other.Close();
    table.SetExclusive(true);
    EXPECT_THAT(refusalOf([&] { other.Open(); }), HasSubstr("Error # 32"));
}

}  // namespace
}  // namespace dbengine
