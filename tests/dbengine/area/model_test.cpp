#include <random>

#include "dbengine/area/conditions.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/pack.h"
#include "dbengine/memo/blob.h"
#include "tests/dbengine/support/engine_test.h"

namespace dbengine {
namespace {

struct Entry {
    std::int64_t number;
    std::string memo;
    bool deleted = false;

    bool visible() const { return !deleted && number % 3 != 0; }
};

/// Does the same to a table, with deleted records and multiples of three hidden, and to a vector.
class Model : public EngineTest, public testing::WithParamInterface<int> {
protected:
    void reopen() {
        open(1, "t.dbf", below(2) == 0);
        SetIgnoreDel(true);
        Set_Filter_ToCB([](int) { return user().integer(1) % 3 != 0; });
    }

    int below(std::size_t limit) { return static_cast<int>(random() % limit); }

    Entry& goAnywhere() {
        Go(1 + below(entries.size()));
        return entries[static_cast<std::size_t>(RecNo() - 1)];
    }

    void fill(Entry& entry) {
        entry.number = static_cast<std::int64_t>(random()) * 1000 + below(3);
        user().setInteger(1, entry.number);
        if (below(3) != 0) return;
        entry.memo.resize(static_cast<std::size_t>(below(3) == 0 ? 0 : 490 + below(40) + 512 * below(3)));
        for (char& c : entry.memo) c = static_cast<char>(random());
        user().setMemoBlock(2, WriteBlobField(user().memoBlock(2), entry.memo, BlobText::Binary));
    }

    void checkSkip() {
        goAnywhere();
        const int count = below(2) == 0 ? 1 + below(5) : -1 - below(5);
        const int step = count > 0 ? 1 : -1;
        int at = RecNo();
        for (int left = std::abs(count); left > 0 && at >= 1 && at <= std::ssize(entries);) {
            at += step;
            if (at >= 1 && at <= std::ssize(entries) && entries[static_cast<std::size_t>(at - 1)].visible()) --left;
        }
        Skip(count);
        const auto first = std::ranges::find_if(entries, &Entry::visible) - entries.begin() + 1;
        ASSERT_EQ(RecNo(), at == 0 ? first : at);
        ASSERT_EQ(dBOF(), at == 0);
        ASSERT_EQ(dEOF(), RecNo() > std::ssize(entries));
    }

    void checkContent() {
        Rows expected;
        for (const Entry& entry : entries) {
            if (entry.visible()) expected.push_back({std::to_string(entry.number), entry.memo, ""});
        }
        ASSERT_EQ(RecCount(), std::ssize(entries));
        ASSERT_TRUE(rows() == expected);
    }

    void act(int choice) {
        FLock();
        if (entries.empty() || choice < 30) {
            ClearRecord();
            fill(entries.emplace_back());
            Append();
        } else if (choice < 50) {
            fill(goAnywhere());
            Replace();
        } else if (choice < 62) {
            (goAnywhere().deleted = choice < 58) ? DeleteRec() : RecallRec();
        } else if (choice < 92) {
            checkSkip();
        } else if (choice < 95) {
            reopen();
        } else if (choice < 96) {
            ASSERT_TRUE(Pack());
            std::erase_if(entries, std::mem_fn(&Entry::deleted));
        } else if (choice < 97) {
            CommitDbf();
        } else {
            checkContent();
        }
    }

    std::mt19937 random{static_cast<unsigned>(GetParam())};
    std::vector<Entry> entries;
};

TEST_P(Model, RandomCommandsAgreeWithAVector) {
    SetDbfType(GetParam());
    create("t.dbf", {{"NUMBER", 'N', 14}, {"MEMO", 'M'}, {"PAD", 'C', 200}});
    reopen();
    for (int step = 0; step < 1500; ++step) {
        ASSERT_NO_FATAL_FAILURE(act(below(100))) << "step " << step;
        ASSERT_FALSE(failed()) << takeError();
    }
    checkContent();
}

INSTANTIATE_TEST_SUITE_P(Levels, Model, testing::Values(dBase3, dBase4, level7, foxPro));

}  // namespace
}  // namespace dbengine
