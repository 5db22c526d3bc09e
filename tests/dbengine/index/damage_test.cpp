#include <numeric>
#include <random>

#include "dbengine/base/bytes.h"
#include "dbengine/index/area_index.h"
#include "dbengine/index/tree_update.h"
#include "tests/dbengine/index/indexed_table.h"

namespace dbengine {
namespace {

using testing::HasSubstr;

/// One tag of three levels over 200 records.
class DamagedIndex : public IndexedTable {
protected:
    DamagedIndex() {
        appendNumbered(200);
        index({{"T", wideName, "AMOUNT>=0"}});
        CloseAllIndexes();
        sound_ = mdxBytes();
        tag_ = pageNamedAt(544);
        root_ = pageNamedAt(tag_);
        inner_ = pageNamedAt(entry(root_, 1));
        leaf_ = pageNamedAt(entry(inner_, 1));
    }

    std::size_t pageNamedAt(std::size_t offset) const { return load32(&sound_[offset]) * std::size_t{512}; }
    static std::size_t entry(std::size_t node, std::size_t index) { return node + 8 + index * 104; }

    std::string with(std::size_t offset, std::size_t number) const {
        std::string bytes = sound_;
        store32(&bytes[offset], static_cast<std::uint32_t>(number));
        return bytes;
    }

    /// The error of opening `bytes` as the index and running `use`.
    int errorWith(const std::string& bytes, const std::function<void()>& use) const {
        CloseAllIndexes();
        os::writeFile(mdx_, bytes);
        return errorOf([&] {
            if (SetIndexTo("")) use();
        });
    }

    std::string sound_;
    std::size_t tag_, root_, inner_, leaf_;
};

TEST_F(DamagedIndex, IsRefusedWhenItOpens) {
    const std::tuple<std::string, std::string, int> cases[] = {
        {"a bare header", sound_.substr(0, 2048), 222},
        {"a cut tag header", sound_.substr(0, sound_.size() - 100), 222},
        {"no tags", with(28, 0), 222},
        {"too many tags", with(28, 200), 222},
        {"a tag header beyond the end", with(544, 0xFFFFFFFF), 222},
        {"a root beyond the end", with(tag_, sound_.size() / 512 - 1), 222},
        {"a root in the file header", with(tag_, 1), 222},
        {"no root", with(tag_, 0), 222},
        {"more keys than a node holds", with(tag_ + 14, 10), 222},
        {"items shorter than keys", with(tag_ + 18, 8), 222},
        {"an unknown field", with(tag_ + 24, load32("GONE")), 222},
        {"a logical key", with(tag_ + 24, load32(".T.")), 222},
        {"a condition that is a number", with(tag_ + 762, '1'), 222},
        {"a key of another length", with(tag_ + 28, 0), 266},
    };
    for (const auto& [damage, bytes, code] : cases) {
        EXPECT_EQ(errorWith(bytes, [] { ADD_FAILURE() << "it opened"; }), code) << damage;
        EXPECT_FALSE(IndexActive()) << damage;
    }
}

TEST_F(DamagedIndex, IsError222WhereverItIsMet) {
    const std::pair<std::string, std::string> cases[] = {
        {"a cycle", with(entry(inner_, 1), root_ / 512)},
        {"a node that is its own child", with(entry(inner_, 1), inner_ / 512)},
        {"a key count too large", with(leaf_, 10)},
        {"a negative key count", with(leaf_, 0xFFFF)},
        {"a block beyond the end", with(entry(inner_, 1), 0x7FFFFFFF)},
        {"a record beyond the table", with(entry(leaf_, 1), 201)},
        {"a negative record", with(entry(leaf_, 1), 0xFFFFFFFF)},
        {"record 0", with(entry(leaf_, 1), 0)},
        {"child 0", with(entry(inner_, 1), 0)},
    };
    const std::function<void()> uses[] = {[] { walk(); }, walkBack, [] { Find("100"); }};
    for (const auto& [damage, bytes] : cases)
        for (const auto& use : uses) EXPECT_EQ(errorWith(bytes, use), 222) << damage << ", use " << &use - uses;
}

TEST_F(DamagedIndex, NodesWithManyParentsDoNotMakeAnEndlessWalk) {
    std::string bytes = sound_;
    std::size_t below = leaf_;
    for (int level = 0; level < 30; ++level) {
        std::string node = sound_.substr(inner_, 1024);
        for (std::size_t i = 0; i <= 9; ++i) store32(&node[entry(0, i)], static_cast<std::uint32_t>(below / 512));
        below = bytes.size();
        bytes += node;
    }
    store32(&bytes[tag_], static_cast<std::uint32_t>(below / 512));
    EXPECT_EQ(errorWith(bytes, [] { walk(); }), 222);
    EXPECT_EQ(errorWith(bytes, walkBack), 222);
}

TEST_F(DamagedIndex, RandomDamageNeitherHangsNorCrashes) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = sound_;
        for (int hit = 0; hit < 4; ++hit) {
            const std::size_t page = 2048 + random() % ((sound_.size() - 2048) / 1024) * 1024;
            bytes[random() % 3 == 0 ? page + random() % 24 : entry(page, random() % 10)] =
                static_cast<char>(random() % 64);
        }
        const int code = errorWith(bytes, [&] {
            walk();
            FindNearKey("15");
            for (int change = 0; change < 12 && GoValid(100 + change) && !dEOF(); ++change)
                replace({std::to_string(random() % 200), 1});
            walkBack();
        });
        EXPECT_THAT(code, testing::AnyOf(0, 212, 222, 254, 266));
    }
}

TEST_F(IndexedTable, AnEmptyTagIsDamagedOnlyWhereItMustHoldRecords) {
    appendNumbered(30);
    index({{"ALL", "NAME"}, {"SOME", "NAME", "AMOUNT > 40"}});
    CloseAllIndexes();
    std::string bytes = mdxBytes();
    const auto emptyRoot = static_cast<std::uint32_t>(bytes.size() / 512);
    bytes += std::string(1024, '\0');
    const auto rootOf = [&](int tag) { return load32(&bytes[512 + 32 * tag]) * std::size_t{512}; };

    std::string noneInSome = bytes;
    store32(&noneInSome[rootOf(2)], emptyRoot);
    os::writeFile(mdx_, noneInSome);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    EXPECT_EQ(walk("SOME"), Records{});

    CloseAllIndexes();
    std::string noneInAll = bytes;
    store32(&noneInAll[rootOf(1)], emptyRoot);
    os::writeFile(mdx_, noneInAll);
    EXPECT_EQ(errorOf([] { SetIndexTo(""); }), 222);
    EXPECT_THAT(errorState.DbfErrorText, HasSubstr("\nInvalid dBASE key expression or corrupted index file " + mdx_ +
                                                   " [OpenIndex/Set_Index_To]"));
    EXPECT_FALSE(IndexActive());
}

TEST_F(IndexedTable, ARecordThatATagHoldsTwiceOrOutOfOrderEndsNoWalk) {
    appendNumbered(30);
    index({{"T", wideName}, {"N", "NAME"}});
    Records all(30);
    std::iota(all.begin(), all.end(), 1);
    const Records backwards(all.rbegin(), all.rend());
    for (const std::int32_t twice : {1, 12, 30}) {
        Reindex();
        ASSERT_TRUE(SetOrderToTag("T"));
        Go(twice);
        TTagControl& tag = openIndex()->controlling();
        tag.refreshKey();
        insertEntry(tag.tree, tag.currentKey, static_cast<std::uint32_t>(twice));
        CloseAllIndexes();
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        EXPECT_EQ(walk("T"), all) << twice;
        EXPECT_EQ(walkBack(), backwards) << twice;
        EXPECT_EQ(errorState.DbfError, 0) << LastErrorText();
    }
    // Record 5's key taken over by record 20, and the other way round.
    Reindex();
    ASSERT_TRUE(SetOrderToTag("N"));
    Go(5);
    Poke("019", 1, 5);
    Poke("004", 1, 20);
    Records swapped = all;
    std::swap(swapped[4], swapped[19]);
    EXPECT_THAT(walk(), testing::AnyOf(swapped, all));
    EXPECT_THAT(errorState.DbfError, testing::AnyOf(0, 212, 222));
}

TEST_F(IndexedTable, ARecordChangedBehindTheIndexIsReportedUntilAReindex) {
    appendNames({"A", "B", "C"});
    index({{"NAME", "NAME"}, {"AMOUNT", "AMOUNT"}});
    Poke("X", 1, 1);
    Poke("C", 1, 2);
    Poke("     5.00", 2, 3);
    EXPECT_EQ(errorOf([] { Go(1); }), 212);
    EXPECT_EQ(errorState.DbfErrorText,
              "Key: \"X         \" not in index: " + mdx_ + " [tag: NAME]. [SyncIndex-1] Record: 1");
    EXPECT_EQ(errorOf([] { Go(2); }), 212);
    EXPECT_THAT(errorState.DbfErrorText, HasSubstr("Record with key: \"C         \" not in index: "));
    Go(3);
    EXPECT_EQ(errorOf([] { replace({"C", 6}); }), 254);
    EXPECT_EQ(errorState.DbfErrorText, "Record number 3 not found in index. " + mdx_ + " [tag: AMOUNT] [CompareKeys]");
    Reindex();
    EXPECT_EQ(walk(), (Records{2, 3, 1}));
}

}  // namespace
}  // namespace dbengine
