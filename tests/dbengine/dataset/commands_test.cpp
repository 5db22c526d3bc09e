#include "tests/dbengine/dataset/dataset_test.h"

namespace dbengine {
namespace {

using namespace dataset;

/// A window of several rows, so that the work area is as a rule not on the active record.
class Commands : public DataSetTest {
protected:
    Commands() { link.SetBufferCount(4); }

    TDataSource source{&table};
    TDataLink link{&source};
};

TEST_F(Commands, FiltersByExpressionAndByCallback) {
    openPeople();
    table.SetFilterTo("AGE < 35");
    EXPECT_EQ(first(table), "Al");
    EXPECT_EQ(table.Filter(), "AGE < 35");
    EXPECT_FALSE(table.IsSequenced());
    table.SetFilterTo("AGE > 99");
    EXPECT_TRUE(table.dBOF() && table.dEOF());
    table.SetFilterToCB([&](int) { return first(table).starts_with("Bob"); });
    EXPECT_THAT(column(table), ElementsAre("Bob", "Bobby"));

    EXPECT_EQ(table.ValidLogicalExpr("AGE"), 362);
    EXPECT_THAT(refusalOf([&] { table.SetFilterTo("AGE >"); }), HasSubstr("Error # 351"));
    EXPECT_FALSE(table.Filtered());
    EXPECT_EQ(link.RecordCount(), 4);
}

TEST_F(Commands, AWhileConditionBoundsTheRecordsAroundTheActiveOne) {
    openPeople();
    table.Go(3);
    table.SetWhileTo("AGE < 35");
    EXPECT_THAT(column(table), ElementsAre("Bob", "Eve", "Al"));
    table.SetWhileToCB([&](int) { return table.GetLongField("AGE") != 31; });
    table.Last();
    EXPECT_THAT(column(table), ElementsAre("Al", "Bobby"));
    table.SetWhileTo("");
    EXPECT_EQ(table.FilteredRecCount(), 5);
}

TEST_F(Commands, ThoseThatOnlyReadStayOnTheActiveRecord) {
    openPeople();
    table.Skip(1);
    EXPECT_EQ(table.Count("NAME", "Bob"), 2);
    EXPECT_EQ(table.Sum("AGE"), 179);
    EXPECT_EQ(table.Evaluate("UPPER(TRIM(NAME))"), "BOB");
    EXPECT_EQ(table.CopyToDelimitedWithList(path("all.csv")), 5);
    table.CopyToSDF(path("rest.txt"));
    table.CopyTo(path("young.dbf"), [&] { return table.GetLongField("AGE") < 50; });
    EXPECT_EQ(table.SField(2), " 25");
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_THAT(bytesOf("rest.txt"), testing::StartsWith("Bob "));

    other.CreateAndOpen(path("young EXCLUSIVE"));
    EXPECT_EQ(other.AppendFromDelimited(path("all.csv")), 5);
    EXPECT_EQ(other.RecNo(), 8);
    other.AppendFromSDF(path("rest.txt"), [&] { return first(other) == "Eve"; });
    other.Go(2);
    other.AppendFrom(path("t.dbf"));
    EXPECT_EQ(other.RecNo(), 2);
    EXPECT_THAT(column(other), ElementsAre("Bob", "Eve", "Al", "Dora", "Bob", "Eve", "Al", "Bobby", "Eve", "Dora",
                                           "Bob", "Eve", "Al", "Bobby"));
}

TEST_F(Commands, SearchesEndOnTheMatchOrAtTheEnd) {
    openPeople();
    table.LocateRec("AGE", 25);
    EXPECT_EQ(first(table), "Bob");
    table.Continue();
    EXPECT_EQ(first(table), "Al");
    table.Continue();
    EXPECT_TRUE(table.dEOF());
    int fieldNo = 0;
    table.Search("ev", fieldNo, true);
    EXPECT_EQ(first(table) + std::to_string(fieldNo), "Eve1");
}

TEST_F(Commands, ChangeTheActiveRecord) {
    table.SetExclusive(true);
    openPeople();
    table.Skip(1);
    table.SetCField("NAME", "Rob");
    table.Replace();
    EXPECT_EQ(table.State(), dsBrowse);
    table.Skip(1);
    table.DeleteRec();
    table.ClearRecord();
    table.SetCField("NAME", "Zed");
    table.AppendRec();
    EXPECT_EQ(table.GetField("NAME") + table.GetField("AGE"), "Zed        ");
    table.AppendBlank();
    table.CopyFrom(1);
    table.Post();

    char* record = nullptr;
    EXPECT_THAT(refusalOf([&] { table.AssignUserPointer(record, 5); }), HasSubstr("Error # 266"));
    table.Go(4);
    table.AssignUserPointer(record, table.RecSize());
    record[1] = 'E';
    table.Replace();
    EXPECT_TRUE(table.Pack());
    EXPECT_THAT(column(table), ElementsAre("Dora", "Rob", "El", "Bobby", "Zed", "Dora"));
}

TEST_F(Commands, PackAndZapNeedTheTableAlone) {
    openPeople();
    table.IndexOnOne("NAME", "order");
    table.SetFilterTo("TRIM(NAME) <> 'Al'");
    table.Go(3);
    table.Delete();
    openOther();
    EXPECT_FALSE(table.Pack() || table.Zap());
    EXPECT_EQ(first(table), "Eve");
    other.Close();
    EXPECT_TRUE(table.Pack());
    EXPECT_THAT(column(table), ElementsAre("Bob", "Bobby", "Dora"));
    EXPECT_TRUE(table.Zap());
    EXPECT_TRUE(table.IsEmpty());
    table.SetCField("NAME", "Only");
    table.Post();
    EXPECT_THAT(column(table), ElementsAre("Only"));
}

TEST_F(Commands, ARelationFollowsEveryMove) {
    openPeople();
    openOther();
    table.SetAlwaysSyncBuffers(true);
    table.SetRelationTo([&] { other.Go(6 - table.RecNo()); });
    EXPECT_EQ(first(other), "Bobby");
    table.Next();
    EXPECT_EQ(first(other), "Al");
    EXPECT_EQ(table.CheckArea("test").CurRecNo, 2);
    table.Close();
    table.Open();
    EXPECT_EQ(first(other), "Al");
}

TEST_F(Commands, CopiesFieldsBetweenTablesByteForByte) {
    const Fields fields = {{"HUGE", 'N', 20}, {"BORN", 'D'}, {"NOTE", 'M'}};
    const Rows content = {{"99999999999999999999", "19400229", "text"}, {"***", "2020", ""}, {"", "", "more"}};
    write(fields, content);
    create("copy.dbf", fields);
    CloseSelectedArea();
    table.Open();
    other.CreateAndOpen(path("copy.dbf EXCLUSIVE"));
    AppendBatch batch = other.BatchAppends();
    for (; !table.dEOF(); table.Skip()) {
        other.ClearRecord();
        for (int n = 1; n <= 3; ++n) other.CopyField(n, table, n);
        other.AppendRec();
    }
    EXPECT_TRUE(batch.finish());
    other.CheckArea("test");
    EXPECT_EQ(rows(), content);
}

}  // namespace
}  // namespace dbengine
