#include <random>

#include "dbengine/base/strings.h"
#include "platform/os/file_error.h"
#include "tests/dbengine/dataset/dataset_test.h"

namespace dbengine {
namespace {

using namespace dataset;

using Browsing = DataSetTest;

/// The first field of each row that a grid on `link` would show.
Texts shown(const TDataLink& link) {
    Texts rows;
    for (int row = 0; row < link.RecordCount(); ++row) {
        const TDataLink::RowScope scope(link, row);
        rows.push_back(link.DataSet()->Fields()[0]->AsString());
    }
    return rows;
}

struct Scene {
    int records;
    bool tagged;
    bool filtered;
    int windowRows;
};

/// A table of unique keys beside a plain list of them. The filter hides the keys that end in 0 to 2.
class Model : public DataSetTest, public testing::WithParamInterface<Scene> {
protected:
    struct Entry {
        std::string key;
        bool deleted = false;
    };

    void SetUp() override {
        Rows rows;
        for (int i = 0; i < GetParam().records; ++i) rows.push_back({entries.emplace_back(newKey()).key});
        write({{"KEY", 'C', 8}}, rows);
        link.SetBufferCount(GetParam().windowRows);
        table.SetHideDeletedRecs(true);
        table.Open();
        if (GetParam().tagged) table.IndexOnOne("KEY", "order");
        if (GetParam().filtered) table.SetFilterTo("RIGHT(KEY,1) > '2'");
        table.First();
    }

    int below(int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); }
    std::string newKey() { return std::to_string(1000 + below(9000)) + std::to_string(1000 + serial++); }

    Texts visibleKeys() const {
        Texts keys;
        for (const Entry& entry : entries) {
            if (!entry.deleted && (!GetParam().filtered || entry.key.back() > '2')) keys.push_back(entry.key);
        }
        if (GetParam().tagged) std::ranges::sort(keys);
        return keys;
    }

    int positionOf(const std::string& key) const {
        const Texts keys = visibleKeys();
        const auto found = std::ranges::find(keys, key);
        return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
    }

    Entry& activeEntry() { return entries[static_cast<std::size_t>(table.RecNo() - 1)]; }

    void move() {
        const int from = positionOf(first(table));
        const int distance = below(15) - 7;
        const int to = std::clamp(from + distance, 0, static_cast<int>(visibleKeys().size()) - 1);
        EXPECT_EQ(table.MoveBy(distance), to - from);
        EXPECT_EQ(positionOf(first(table)), to);
        if (to != from + distance) {
            EXPECT_TRUE(distance > 0 ? table.Eof() : table.Bof());
        }
    }

    void jumpAndReturn() {
        const std::string key = first(table);
        const TBookmark mark = table.GetBookmark();
        const std::string wanted =
            visibleKeys()[static_cast<std::size_t>(below(static_cast<int>(visibleKeys().size())))];
        EXPECT_TRUE(table.Locate("KEY", {wanted}, {}));
        EXPECT_EQ(first(table), wanted);
        below(2) ? table.First() : table.Last();
        table.GotoBookmark(mark);
        EXPECT_EQ(first(table), key);
    }

    void change(bool adding) {
        const std::string before = first(table);
        const std::string key = newKey();
        const bool posted = below(3) > 0;
        if (posted) (adding ? entries.emplace_back() : activeEntry()).key = key;
        const bool appending = adding && below(2);
        appending ? table.Append() : adding ? table.Insert() : table.Edit();
        table.SetCField("KEY", key);
        EXPECT_EQ(shown(link)[static_cast<std::size_t>(link.ActiveRecord())], key);
        posted ? table.Post() : table.Cancel();
        if (posted ? positionOf(key) >= 0 : !appending) {
            EXPECT_EQ(first(table), posted ? key : before);
        }
    }

    void step() {
        const int choice = table.IsEmpty() ? 0 : below(8);
        if (choice <= 1) return change(choice == 0);
        if (choice == 2) return jumpAndReturn();
        if (choice == 3) return below(2) ? table.Refresh() : link.SetBufferCount(1 + below(2 * GetParam().windowRows));
        if (choice > 4) return move();
        activeEntry().deleted = true;
        table.Delete();
    }

    void expectFullWindowOfNeighbours() {
        const Texts keys = visibleKeys();
        const Texts rows = shown(link);
        ASSERT_EQ(rows.size(), std::min<std::size_t>(keys.size(), static_cast<std::size_t>(link.BufferCount())));
        ASSERT_EQ(table.Bof() && table.Eof(), keys.empty());
        if (keys.empty()) return;
        ASSERT_FALSE(std::ranges::search(keys, rows).empty());
        ASSERT_EQ(activeEntry().key, first(table));
    }

    std::mt19937 random{7};
    int serial = 0;
    std::vector<Entry> entries;
    TDataSource source{&table};
    TDataLink link{&source};
};

TEST_P(Model, FollowsRandomMovesAndChanges) {
    for (int n = 0; n < 400 && !HasFailure(); ++n) {
        SCOPED_TRACE(n);
        expectFullWindowOfNeighbours();
        step();
    }
    EXPECT_EQ(column(table), visibleKeys());
    EXPECT_EQ(table.FilteredRecCount(), std::ssize(visibleKeys()));
}

std::vector<Scene> allScenes() {
    std::vector<Scene> scenes;
    for (const int records : {0, 1, 60}) {
        for (int way = 0; way < 8; ++way) scenes.push_back({records, (way & 1) != 0, (way & 2) != 0, way & 4 ? 6 : 1});
    }
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(Browsing, Model, testing::ValuesIn(allScenes()));

TEST_F(Browsing, OpeningAndJumpingReadOnlyWhatIsShown) {
    write({{"KEY", 'C', 200}}, Rows(50'000, {"x"}));
    TDataSource source(&table);
    TDataLink link(&source);
    link.SetBufferCount(20);
    int reads = 0;
    os::setFaultInjector([&](os::FileCall call, const os::Path&) { return reads += call == os::FileCall::Read, 0; });
    table.Open();
    table.Last();
    table.SetRecNo(25'000);
    os::setFaultInjector({});
    EXPECT_LT(reads, 100);
    EXPECT_EQ(link.ActiveRecord(), 9);
}

TEST_F(Browsing, LinksHearOfEveryChangeUnlessControlsAreDisabled) {
    TDataSource source(&table);
    TDataLink link(&source);
    std::string heard;
    link.OnActiveChanged = [&] { heard += link.Active() ? "open " : "closed "; };
    link.OnEditingChanged = [&] { heard += link.Editing() ? "editing " : "browsing "; };
    link.OnDataSetChanged = [&] { heard += first(table) + " "; };
    link.OnRecordChanged = [&](TField* field) { heard += field ? field->FieldName() + " " : ""; };
    link.OnUpdateData = [&] { table.SetCField("NAME", "Typed"); };

    openPeople();
    link.Edit();
    table.Next();
    EXPECT_EQ(std::exchange(heard, {}), "open Dora editing NAME NAME browsing Typed Bob ");
    {
        const ControlsDisabledScope quiet(table);
        table.Next();
        table.Next();
    }
    table.PushRecord();
    table.Last();
    table.PopRecord();
    table.PushRecord();
    table.PushRecord();
    table.Close();
    EXPECT_EQ(heard, "Al Al closed ");
    EXPECT_EQ(table.PushedRecordCount(), 0);
    EXPECT_FALSE(table.ControlsDisabled());
}

TEST_F(Browsing, DataSetSourceAndLinkMayGoInAnyOrder) {
    write({{"NAME", 'C', 8}}, {{"Al"}});
    for (int firstToGo = 0; firstToGo < 3; ++firstToGo) {
        auto dataSet = std::make_unique<TVkDbf>();
        auto source = std::make_unique<TDataSource>(dataSet.get());
        auto link = std::make_unique<TDataLink>(source.get());
        dataSet->CreateAndOpen(path("t") + " exclusive");
        EXPECT_TRUE(dataSet->Exclusive() && link->Active());
        firstToGo == 0 ? dataSet.reset() : firstToGo == 1 ? source.reset() : link.reset();
        if (dataSet) dataSet->Last();
        EXPECT_FALSE(link && link->Active());
    }
}

TEST_F(Browsing, LocatesAndLooksUpByFieldsWithCalculatedValues) {
    TField& months = table.AddCalculatedField({"Months", ftInteger});
    table.OnCalcFields = [&] { months.SetAsInteger(12 * table.GetLongField("age")); };
    openPeople();
    EXPECT_TRUE(table.Locate("NAME;AGE", {"al", 25}, {.caseInsensitive = true}));
    EXPECT_EQ(months.AsInteger(), 300);
    EXPECT_FALSE(table.Locate("NAME", {"Ev"}, {}));
    EXPECT_THAT(table.Lookup("NAME", {"Bobby"}, "AGE; Months"), ElementsAre(Value(58), Value(696)));
    EXPECT_THAT(table.Lookup("NAME", {"Bo"}, "AGE"), IsEmpty());
    EXPECT_EQ(first(table), "Al");
    table.SetLongField("AGE", 2);
    EXPECT_EQ(months.AsInteger(), 24);
    EXPECT_TRUE(table.Locate("NAME", {"Ev"}, {.partialKey = true}));
    EXPECT_TRUE(table.FindRecord(false, true));
    EXPECT_EQ(table.GetField("AGE"), "  2");
    EXPECT_TRUE(table.FindRecord(true, false));
    EXPECT_FALSE(table.FindRecord(false, true) || table.Found());
    EXPECT_EQ(first(table), "Bobby");
}

TEST_F(Browsing, BookmarksAreCheckedAndComparedWithoutMoving) {
    openPeople();
    table.SetRecNo(2);
    EXPECT_TRUE(table.BookmarkValid(5));
    EXPECT_FALSE(table.BookmarkValid(6));
    EXPECT_EQ(table.CompareBookmarks(table.GetBookmark(), 5), -1);
    EXPECT_EQ(table.CompareBookmarks({}, 5), 1);
    EXPECT_EQ(refusalOf([&] { table.GotoBookmark(6); }), "Record not found");
    table.Next();
    EXPECT_EQ(first(table), "Eve");
}

TEST_F(Browsing, ReportsWhyItCannotOpenOrWork) {
    EXPECT_EQ(refusalOf([&] { other.Open(); }), "The FileName property of the dataset not set");
    EXPECT_THAT(refusalOf([&] { table.Pack(); }), HasSubstr("Database is not open [table.Pack]"));
    other.SetDbfFileName("  customer ");
    EXPECT_EQ(other.DbfFileName(), "customer.DBF");
    other.SetDbfFileName("data.");
    EXPECT_EQ(other.DbfFileName(), "data.");

    ErrorCheckOff();
    table.CreateIfNotFound = false;
    EXPECT_THAT(refusalOf([&] { table.Open(); }), testing::StartsWith("Dataset error: Error # 2 "));
    EXPECT_FALSE(table.Active() || table.CurrentArea() != 0);
    openPeople();
    EXPECT_EQ(first(table), "Dora");
}

}  // namespace
}  // namespace dbengine
