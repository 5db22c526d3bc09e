#include <list>
#include <numeric>
#include <random>
#include <thread>

#include "dbengine/area/pack.h"
#include "dbengine/base/file_mode.h"
#include "dbengine/base/scope_exit.h"
#include "dbengine/index/index_locks.h"
#include "dbengine/index/index_state.h"
#include "tests/dbengine/index/indexed_table.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace dbengine {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

/// Two areas of one process exclude each other just as two processes do.
class SharedIndex : public IndexedTable {
protected:
    SharedIndex() {
        appendNumbered(20);
        index({{"NAME", wideName}, {"AMOUNT", "AMOUNT", "", true}, {"LIVE", "NAME", ".NOT. DELETED()"}});
        EXPECT_FALSE(semaphoreExists()) << "the table is exclusive";
        CloseAllAreas();
    }

    bool semaphoreExists() const { return os::findFile(semaphore_).has_value(); }
    /// The record that other programs read.
    std::string counts() const { return os::readFile(semaphore_).substr(0, 4); }
    void setCounts(const std::string& bytes) const {
        os::File::open(semaphore_, os::Access::ReadWrite).writeAt(0, bytes);
    }
};

TEST_F(SharedIndex, TheSemaphoreCountsUsersReadersAndChanges) {
    openShared(1);
    openShared(2);
    EXPECT_EQ(counts(), "\2\0\0\0"s);
    SetReadSemaphoreProc(true);
    SetReadSemaphoreProc(true);
    SetReadSemaphoreProc(false);
    EXPECT_EQ(counts(), "\2\1\0\0"s);
    append({"written while reading"});
    EXPECT_EQ(counts(), "\2\1\1\0"s);
    SetReadSemaphoreProc(false);

    setCounts("\2\0\xFE\xFF"s);
    append({"wraps"});
    CloseSelectedArea();
    EXPECT_EQ(counts(), "\1\0\0\0"s);
    CloseAllAreas();
    EXPECT_FALSE(semaphoreExists());
}

TEST_F(SharedIndex, UnmatchedReleasesAreInternalErrors) {
    openShared(1);
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { HandleSemafore(SemaphoreAction::DecRead); },
         "Unbalanced IncRead/DecRead for semaphore file: " + semaphore_ + " DECREAD"},
        {[] { HandleSemafore(SemaphoreAction::Unlock); }, "Unbalanced Lock/Unlock for semaphore file: "},
        {[] { SetLockSemaphoreProc(false); }, "Non-symmetrical Lock-Unlock [SetLockSemaphoreProc]"}};
    for (const auto& [release, detail] : cases) {
        EXPECT_EQ(errorOf(release), 254);
        EXPECT_THAT(errorState.DbfErrorText, HasSubstr(detail));
    }
}

TEST_F(SharedIndex, ReadersAndAWriterExcludeEachOtherUntilTheyGiveUp) {
    indexState.writerWaitLimit = {};
    indexState.lockAttempts = 2;
    openShared(1);
    openShared(2);
    const auto whileFirstHolds = [](void (*hold)(bool), const std::function<void()>& command) {
        Select(1);
        hold(true);
        Select(2);
        const int code = errorOf(command);
        const AreaScope first(1);
        hold(false);
        return code;
    };
    EXPECT_EQ(whileFirstHolds(SetReadSemaphoreProc, GoBottom), 0);
    EXPECT_EQ(whileFirstHolds(SetLockSemaphoreProc, GoTop), 1202);
    EXPECT_THAT(errorState.DbfErrorText, HasSubstr("Cannot lock index semaphore file: " + semaphore_ + " INCREAD"));
    EXPECT_EQ(whileFirstHolds(SetReadSemaphoreProc, [] { append({"refused"}); }), 1202);
    EXPECT_THAT(errorState.DbfErrorText, HasSubstr("second timeout, cannot read: " + semaphore_));
    append({"admitted"});
    EXPECT_EQ(walk().size(), 21u);
    EXPECT_EQ(RecCount(), 21);
}

TEST_F(SharedIndex, AFailedSemaphoreWriteLeavesNothingLocked) {
    indexState.lockAttempts = 1;
    openShared(1);
    openShared(2);
    {
        const test::FileFault fault(1);
        EXPECT_EQ(errorOf(GoTop), 101);
    }
    for (const int area : {1, 2}) {
        Select(area);
        EXPECT_EQ(errorOf([] { append({"new"}); }), 0);
    }
}

TEST_F(SharedIndex, AFileThatNobodyHoldsIsStaleWhateverItsDate) {
    indexState.writerWaitLimit = {};
    os::writeFile(semaphore_, "\3\1\7\0"s);
    openShared(1);
    EXPECT_EQ(counts(), "\1\0\0\0"s);
    EXPECT_EQ(errorOf([] { append({"new"}); }), 0);

    openShared(2);
    CloseAllIndexes();
    EXPECT_TRUE(IndexInUseByOthers());
    Select(1);
    CloseAllIndexes();
    os::writeFile(semaphore_, "\3\1\7\0"s);
    EXPECT_FALSE(IndexInUseByOthers());
    EXPECT_FALSE(semaphoreExists());
}

TEST_F(SharedIndex, AReaderGoesOnFromItsRecordAfterAnotherUsersChanges) {
    openShared(1);
    openShared(2);
    {
        const ScopedValue readOnly(fileModes.FileModeOverride, modeSharedRead);
        openShared(3);
    }
    EXPECT_EQ(counts()[0], 2) << "one who only reads doesn't log in";
    for (const int reader : {2, 3}) {
        Select(reader);
        Go(5);
    }

    Select(1);
    for (int i = 0; i < 100; ++i) append({"004x"});
    Go(5);
    replace({"015x"});
    for (const int reader : {2, 3}) {
        Select(reader);
        Skip(1);
        EXPECT_EQ(RecNo(), 17) << reader;
        EXPECT_TRUE(Find("004x"));
        EXPECT_EQ(RecNo(), 120);
    }
}

TEST_F(SharedIndex, AUserKilledWhileReadingOrWritingHoldsNobodyUp) {
    indexState.writerWaitLimit = std::chrono::seconds(2);
    for (const bool writing : {false, true}) {
        const os::Path busy = folder_ / (writing ? "writing" : "reading");
        const os::Path joined = busy.string() + ".joined";
        CloseAllAreas();
        test::Child doomed([&] {
            openShared(1);
            test::eventually([&] { return os::findFile(joined).has_value(); });
            writing ? SetLockSemaphoreProc(true) : SetReadSemaphoreProc(true);
            if (writing) append({"last words"});
            os::writeFile(busy, "");
            std::this_thread::sleep_for(std::chrono::minutes(5));
            return 0;
        });
        openShared(1);
        EXPECT_FALSE(Find("last words"));
        os::writeFile(joined, "");
        ASSERT_TRUE(test::eventually([&] { return os::findFile(busy).has_value(); }));
        if (!writing) {
            EXPECT_EQ(errorOf([] { append({"refused"}); }), 1202) << "a live reader is waited for";
        }
        doomed.kill();

        EXPECT_EQ(Find("last words"), writing) << "the nodes read before are forgotten";
        EXPECT_EQ(errorOf([] { append({"admitted"}); }), 0);
        EXPECT_EQ(counts()[1], 0);
    }
}

TEST_F(SharedIndex, ARebuildNeedsTheIndexToItself) {
    openShared(1);
    openShared(2);
    const std::string before = mdxBytes();
    EXPECT_EQ(errorOf(Reindex), 225);
    EXPECT_TRUE(mdxBytes() == before);
    append({"still kept"});
    Select(1);
    EXPECT_TRUE(Find("still"));

    Select(2);
    CloseSelectedArea();
    Select(1);
    RLock();
    DeleteRec();
    ASSERT_TRUE(Pack());
    openShared(2);
    EXPECT_EQ(counts()[0], 2) << "the packer is logged in again";
    EXPECT_EQ(walk().size(), 20u);
}

TEST_F(SharedIndex, ProcessesWritingTogetherLeaveEveryRecordInEveryTagOnce) {
    constexpr int writers = 4;
    constexpr int appendsEach = 150;
    const auto work = [&](unsigned seed) {
        SetAutoErrorCheck(true);
        openShared(1);
        std::mt19937 random(seed);
        const auto someone = [&] {
            return Person{std::to_string(random() % 500), static_cast<double>(random() % 100)};
        };
        for (int i = 0; i < appendsEach; ++i) {
            append(someone());
            Go(1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(RecCount())));
            replace(someone());
            Skip(1);
        }
    };

    const os::Path idle = folder_ / "idle";
    test::Child doomed([&] {
        work(0);
        os::writeFile(idle, "");
        std::this_thread::sleep_for(std::chrono::minutes(5));
        return 0;
    });
    std::list<test::Child> others;
    for (unsigned seed = 1; seed < writers; ++seed)
        others.emplace_back([&, seed] {
            work(seed);
            test::eventually([&] { return os::findFile(folder_ / "killed").has_value(); });
            work(seed + writers);
            CloseAllAreas();
            return errorState.DbfError;
        });
    ASSERT_TRUE(test::eventually([&] { return os::findFile(idle).has_value(); }));
    doomed.kill();
    os::writeFile(folder_ / "killed", "");
    for (test::Child& other : others) EXPECT_EQ(other.wait(), 0);
    EXPECT_FALSE(semaphoreExists());

    open(1, true);
    Records all(20 + (2 * writers - 1) * appendsEach);
    std::iota(all.begin(), all.end(), 1);
    for (const char* tag : {"NAME", "AMOUNT", "LIVE"}) {
        Records found = walk(tag);
        std::ranges::sort(found);
        EXPECT_EQ(found, all) << tag;
        for (const std::int32_t recNo : all) ASSERT_EQ(errorOf([&] { Go(recNo); }), 0) << LastErrorText();
    }
}

}  // namespace
}  // namespace dbengine
