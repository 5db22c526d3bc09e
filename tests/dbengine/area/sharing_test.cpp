#include <list>
#include <thread>

#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/pack.h"
#include "dbengine/area/use.h"
#include "dbengine/memo/memo.h"
#include "tests/dbengine/support/engine_test.h"
#include "tests/support/processes.h"

namespace dbengine {
namespace {

/// One table, open in areas 1 and 2 as it would be in two programs.
class Sharing : public EngineTest {
protected:
    Sharing() {
        create("t.dbf", {{"N", 'N', 6}, {"NOTE", 'M'}}, {{"0"}, {"0"}, {"0"}});
        open(1, "t.dbf");
        open(2, "t.dbf");
    }

    static bool in(int area, const std::function<bool()>& command) {
        const AreaScope selected(area);
        return command();
    }
};

TEST_F(Sharing, LocksExcludeWhatTheyOverlap) {
    const std::function<bool()> kinds[] = {FLock, ALock, RLock, [] { return GoValid(2) && RLock(); },
                                           LockSemaphoreByte};
    const std::string compatible[] = {"----+", "--+++", "-+-++", "-++-+", "++++-"};
    for (std::size_t held = 0; held < 5; ++held) {
        for (std::size_t asked = 0; asked < 5; ++asked) {
            open(1, "t.dbf");
            open(2, "t.dbf");
            ASSERT_TRUE(in(1, kinds[held]));
            EXPECT_EQ(in(2, kinds[asked]), compatible[held][asked] == '+') << held << " then " << asked;
            EXPECT_FALSE(failed());
        }
    }
}

TEST_F(Sharing, AnAreaHoldsOneKindOfLockAndReleasesRecordsSingly) {
    for (const int recNo : {1, 2, 2, 3}) ASSERT_TRUE(GoValid(recNo) && RLock());
    EXPECT_FALSE(FLock());
    EXPECT_TRUE(UnlockRec(newestLock) && UnlockRec(oldestLock));
    EXPECT_THAT(currentArea()->RecLockList, testing::ElementsAre(2));
    EXPECT_TRUE(in(1, [] { return RLock() && GoValid(2) && !RLock() && UnlockRec(allLocks); }));

    SetAutoErrorCheck(true);
    EXPECT_FALSE(UnlockRec(3));
    EXPECT_EQ(takeError(), "220: Record not locked. [UnlockRec(3)]");
    Unlock();
    EXPECT_TRUE(FLock() && FLock() && !RLock() && IsLocked(3));
    CommitDbf();
    EXPECT_TRUE(in(1, FLock));
}

TEST_F(Sharing, ChangesNeedTheirLock) {
    Append();
    EXPECT_EQ(takeError(), "5: File must be locked to append: t.dbf [APPEND]");
    ALock();
    Replace();
    EXPECT_EQ(takeError(), "1200: Record #1 in t.dbf [REPLACE]");
    DeleteRec();
    EXPECT_EQ(takeError(), "1200: t.dbf Record not locked [DeleteRec]");
    RecallRec();
    EXPECT_EQ(takeError(), "1200: Record not locked [RecallRec]");
    Poke("7", 1, 2);
    EXPECT_EQ(takeError(), "1200: Record not locked [Poke(7,1,2)]");
    Append();
    Unlock();
    CommitDbf();
    EXPECT_EQ(takeError(), "5: File must be locked t.dbf [CommitDbf]");
}

TEST_F(Sharing, AFlushByAStaleCountHarmsNobodysRecord) {
    for (const int area : {1, 2}) {
        Select(area);
        ALock();
        appendRow({std::to_string(area)});
        Unlock();
    }
    ALock();
    Select(1);
    FlushDbf();
    CloseSelectedArea();
    Select(2);
    currentArea()->ModifyState = ModifyKind::Clean;  // as if that program had died
    open(2, "t.dbf", true);
    Go(5);
    EXPECT_EQ(user().view(), "      2          ");
}

TEST_F(Sharing, OthersChangesAreSeenAndTheEndStaysTheEnd) {
    ASSERT_EQ(rows().size(), 3U);
    Select(1);
    FLock();
    user().setInteger(1, 9);
    Replace();
    appendRow({"4"});
    Unlock();

    Select(2);
    EXPECT_EQ(RecCount(), 4);
    FLock();
    Replace();
    EXPECT_EQ(takeError(), "212: Database \"t.dbf\" is at EOF. [REPLACE]");
    EXPECT_EQ(rows(), (Rows{{"9", ""}, {"0", ""}, {"0", ""}, {"4", ""}}));
}

TEST_F(Sharing, RewritingWaitsUntilTheOthersHaveLeft) {
    EXPECT_FALSE(Zap());
    EXPECT_FALSE(Pack());
    EXPECT_FALSE(failed());
    ReplaceAllRecords();
    EXPECT_EQ(takeError(), "225:  t.dbf [ReplaceAllRecords]");
    PackMemofile();
    EXPECT_EQ(takeError(), "225:  [PackMemofile]");
    EXPECT_EQ(rows().size(), 3U);

    Select(1);
    CloseSelectedArea();
    Select(2);
    EXPECT_TRUE(Zap());
    open(1, "t.dbf");
    EXPECT_EQ(RecCount(), 0);
    CloseAllAreas();
    open(1, "t.dbf", true);
    EXPECT_EQ(ReopenDbf(true), 5);
}

TEST_F(Sharing, ProcessesThatAppendAndEditLoseNothing) {
    constexpr int writers = 4;
    constexpr int rounds = 100;
    const auto waitFor = [](bool (*lock)()) {
        while (!lock()) std::this_thread::yield();
    };
    const auto write = [&](int writer) {
        open(1, "t.dbf");
        for (int round = 0; round < rounds; ++round) {
            const std::string number = std::to_string(1000 * writer + round);
            waitFor(ALock);
            appendRow({number, round % 10 == 0 ? "memo " + number : ""});
            Unlock();
            Go(1 + round % 3);
            waitFor(RLock);
            Skip(0);
            user().setInteger(1, user().integer(1) + 1);
            Replace();
            if (failed()) return 1;
            Unlock();
            if (round % 25 == 0) FlushDbf();
        }
        CloseSelectedArea();
        return errorState.DbfError;
    };
    CloseAllAreas();
    std::list<test::Child> children;
    for (int writer = 1; writer <= writers; ++writer) children.emplace_back([&] { return write(writer); });
    for (test::Child& child : children) EXPECT_EQ(child.wait(), 0);

    Rows expected = {{"136", ""}, {"132", ""}, {"132", ""}};
    for (int writer = 1; writer <= writers; ++writer) {
        for (int round = 0; round < rounds; ++round) {
            const std::string number = std::to_string(1000 * writer + round);
            expected.push_back({number, round % 10 == 0 ? "memo " + number : ""});
        }
    }
    open(1, "t.dbf", true);
    Rows found = rows();
    std::sort(found.begin() + 3, found.end());
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace dbengine
