#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "dbengine/area/pack.h"
#include "dbengine/base/strings.h"
#include "dbengine/memo/memo.h"
#include "dbengine/memo/memo_text.h"
#include "dbengine/table/create.h"
#include "tests/dbengine/index/indexed_table.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace dbengine {
namespace {

/// One change that the writer makes to the table.
struct Change {
    enum Kind { Add, Edit, Delete, Recall, PackTable, ZapTable, Rebuild } kind;
    std::int32_t recNo = 0;
    Person person{};
};

struct Row {
    Person person;
    bool deleted = false;
};

using Rows = std::vector<Row>;

std::string memoOf(const Person& person) { return "notes on " + person.name + " " + std::to_string(person.amount); }

void applyTo(Rows& rows, const Change& change) {
    switch (change.kind) {
        case Change::Add: rows.push_back({change.person}); return;
        case Change::Edit: rows[static_cast<std::size_t>(change.recNo - 1)].person = change.person; return;
        case Change::Delete: rows[static_cast<std::size_t>(change.recNo - 1)].deleted = true; return;
        case Change::Recall: rows[static_cast<std::size_t>(change.recNo - 1)].deleted = false; return;
        case Change::PackTable: std::erase_if(rows, [](const Row& row) { return row.deleted; }); return;
        case Change::ZapTable: rows.clear(); return;
        case Change::Rebuild: return;
    }
}

void fill(const Person& person) {
    Record& record = currentArea()->UserRec;
    record.setText(1, person.name);
    record.setNumber(2, person.amount);
    record.setDate(3, person.born);
    record.setMemoBlock(4, AddMemo(memoOf(person)));
}

/// Goes to the record of the change and fills in its fields, memo and all.
void prepare(const Change& change) {
    clearError();
    if (change.recNo > 0) Go(change.recNo);
    if (change.kind == Change::Add) ClearRecord();
    if (change.kind == Change::Add || change.kind == Change::Edit) fill(change.person);
}

/// Then makes the change as a program of this system does, on the shared table. False when it failed.
bool commit(const Change& change) {
    const auto locked = [](bool (*lock)(), void (*work)()) {
        while (!lock()) std::this_thread::yield();
        work();
        const int code = errorState.DbfError;
        Unlock();
        return code == 0;
    };
    switch (change.kind) {
        case Change::Add: return locked(ALock, Append);
        case Change::Edit: return locked(RLock, Replace);
        case Change::Delete: return locked(RLock, DeleteRec);
        case Change::Recall: return locked(RLock, RecallRec);
        case Change::PackTable: return Pack() && !failed();
        case Change::ZapTable: return Zap() && !failed();
        case Change::Rebuild: Reindex(); return !failed();
    }
    return false;
}

bool make(const Change& change) {
    prepare(change);
    return commit(change);
}

/// A shared table with memos and a production index of every kind of tag, and a writer that dies while it changes it.
class KilledWriter : public IndexedTable {
protected:
    static inline const Tags tags = {{"TEXT", wideName},
                                     {"NUMBER", "AMOUNT"},
                                     {"DATE", "BORN"},
                                     {"DOWN", "NAME", "", true},
                                     {"ONCE", wideName, "", false, true},
                                     {"SOME", wideName, "AMOUNT > 0"}};

    KilledWriter() {
        MemoInit();
        CloseAllAreas();
        const std::vector<TDbfFieldDesc> fields{
            {"NAME", 'C', 10}, {"AMOUNT", 'N', 9, 2}, {"BORN", 'D'}, {"NOTES", 'M'}};
        CreateDBF(table_, fields);
        open(1, true);
        for (int i = 0; i < 30; ++i) {
            const Change change{Change::Add, 0, someone(i)};
            make(change);
            applyTo(start_, change);
        }
        index(tags);
        CloseAllAreas();
        for (const std::string& path : files()) sound_.push_back(os::readFile(path));
    }

    std::vector<std::string> files() const { return {table_, folder_ / "people.dbt", mdx_}; }

    static Person someone(unsigned seed) {
        std::mt19937 random(seed);
        return {std::to_string(random() % 40), random() % 2000 / 4.0 - 250,
                dateOfJulianDay(2420000 + static_cast<std::int32_t>(random() % 40000))};
    }

    void restore() const {
        for (std::size_t i = 0; i < sound_.size(); ++i) os::writeFile(files()[i], sound_[i]);
        ::unlink(semaphore_.c_str());
    }

    /// Runs `changes` in a child, killed `killAfter` its start when that is given. With `watched` this process has the
    /// table open in area 2 meanwhile, and then writes to it, as the next writer. Returns the child's status (-1 when
    /// it was killed), and sets `done` to the changes it finished.
    int runWriter(const std::vector<Change>& changes, std::optional<std::chrono::microseconds> killAfter,
                  const std::function<void()>& beforeChanges, std::size_t& done, bool watched = false,
                  bool exclusiveWriter = false) const {
        const std::string log = folder_ / "done.log";
        ::unlink(log.c_str());
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        test::Child writer([&] {
            ::close(ready[0]);
            const int logFile = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            Select(1);
            if (!UseTable({.fileName = table_, .exclusive = exclusiveWriter}) || !SetIndexTo("")) return 2;
            Set_Order_To(0);
            beforeChanges();
            if (::write(ready[1], "r", 1) != 1) return 3;
            for (const Change& change : changes) {
                if (!make(change)) {
                    std::fprintf(stderr, "%s\n", LastErrorText().c_str());
                    return 1;
                }
                if (::write(logFile, "x", 1) != 1) return 3;
            }
            return 0;
        });
        ::close(ready[1]);
        char signal = 0;
        const bool started = ::read(ready[0], &signal, 1) == 1;
        if (started && watched) {
            Select(2);
            EXPECT_TRUE(UseTable({.fileName = table_, .exclusive = false}) && SetIndexTo("")) << LastErrorText();
        }
        if (started && killAfter) {
            std::this_thread::sleep_for(*killAfter);
            writer.kill();
        }
        ::close(ready[0]);
        const int status = writer.wait();
        if (watched && RecCount() > 0) {
            Set_Order_To(0);
            Go(1);
            EXPECT_EQ(errorOf([] {
                          while (!RLock()) std::this_thread::yield();
                          Replace();
                          Unlock();
                      }),
                      0)
                << LastErrorText();
        }
        done = os::findFile(log) ? os::readFile(log).size() : 0;
        return status;
    }

    /// Opens the table as the next program does, shared or `exclusive`, unless it is still open in area 2, and checks
    /// it against the rows of one of `candidates`, if any are given, and every tag against the table.
    void check(const std::vector<Rows>& candidates, const std::string& round, bool watched, bool exclusive = false) {
        SCOPED_TRACE(round);
        Select(watched ? 2 : 1);
        if (!watched) {
            ASSERT_TRUE(UseTable({.fileName = table_, .exclusive = exclusive})) << LastErrorText();
            ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        }
        const auto matches = [&](const Rows& rows) {
            if (RecCount() != std::ssize(rows)) return false;
            for (std::int32_t recNo = 1; recNo <= RecCount(); ++recNo) {
                Go(recNo);
                const Row& row = rows[static_cast<std::size_t>(recNo - 1)];
                const Record& record = currentArea()->UserRec;
                const auto memo = GetMemo(record.memoBlock(4));
                if (trim(record.stored(1)) != row.person.name || record.number(2) != row.person.amount ||
                    record.date(3) != row.person.born || record.deleted() != row.deleted || !memo ||
                    memo->size() != 1 || memo->front().text != memoOf(row.person))
                    return false;
            }
            return true;
        };
        Set_Order_To(0);
        if (!candidates.empty()) {
            ASSERT_TRUE(std::ranges::any_of(candidates, matches)) << "records committed before the kill were lost";
        }

        const auto entries = perlTagEntries(mdx_, tags);
        for (const TTagInfo& tag : tags) {
            std::vector<int> seen(static_cast<std::size_t>(RecCount()) + 1);
            std::set<std::string> keys;
            Records order;
            for (const auto& [key, recNo] : entries.at(tag.name)) {
                ASSERT_TRUE(recNo >= 1 && recNo <= RecCount()) << tag.name << " " << recNo;
                ++seen[static_cast<std::size_t>(recNo)];
                order.push_back(recNo);
                Go(recNo);
                ASSERT_EQ(key, expectedKey(tag.name)) << tag.name << " " << recNo;
                if (tag.unique) {
                    ASSERT_TRUE(keys.insert(key).second) << tag.name << " " << recNo;
                }
            }
            for (std::int32_t recNo = 1; recNo <= RecCount(); ++recNo) {
                Go(recNo);
                const bool wanted = tag.forexpr.empty() || currentArea()->UserRec.number(2) > 0;
                const int times = seen[static_cast<std::size_t>(recNo)];
                if (tag.unique)
                    ASSERT_LE(times, 1) << tag.name << " " << recNo;
                else
                    ASSERT_EQ(times, wanted ? 1 : 0) << tag.name << " " << recNo;
            }
            ASSERT_EQ(order, walk(tag.name)) << tag.name;
        }
        if (RecCount() > 0) {
            Set_Order_To(0);
            Go(RecCount());
            ASSERT_EQ(errorOf([] { replace({"after", 1}); }), 0) << LastErrorText();
        }
        CloseAllAreas();
    }

    /// The rows before change `done` of `changes` and after it.
    std::vector<Rows> outcomes(const std::vector<Change>& changes, std::size_t done) const {
        Rows rows = start_;
        for (std::size_t i = 0; i < done; ++i) applyTo(rows, changes[i]);
        std::vector<Rows> candidates{rows};
        if (done < changes.size()) applyTo(candidates.emplace_back(rows), changes[done]);
        return candidates;
    }

    /// Kills the writer of `changes` at its first file change, then at its second, and so on until it finishes.
    void killAtEveryFileChange(const std::vector<Change>& changes, bool watched, bool exclusiveWriter = false) {
        for (int nth = 1;; ++nth) {
            restore();
            std::size_t done = 0;
            int calls = 0;
            const auto dieAtNthCall = [&] {
                os::setFaultInjector([&](os::FileCall call, const os::Path&) {
                    if (test::FileFault::changes.contains(call) && ++calls == nth) ::raise(SIGKILL);
                    return 0;
                });
            };
            const int status = runWriter(changes, std::nullopt, dieAtNthCall, done, watched, exclusiveWriter);
            ASSERT_TRUE(status == -1 || status == 0) << "the writer failed at call " << nth;
            check(outcomes(changes, done), "killed at file change " + std::to_string(nth), watched, nth % 2 == 0);
            if (status == 0 || HasFailure()) return;
        }
    }

    Rows start_;
    std::vector<std::string> sound_;
};

TEST_F(KilledWriter, AtEveryFileChangeLeavesEveryTagTrueForTheNextProgram) {
    killAtEveryFileChange({{Change::Add, 0, someone(100)},
                           {Change::Add, 0, someone(101)},
                           {Change::Edit, 4, someone(102)},
                           {Change::Edit, 10, someone(103)},
                           {Change::Delete, 6},
                           {Change::Recall, 6},
                           {Change::Edit, 2, someone(104)},
                           {Change::Delete, 12},
                           {Change::Delete, 13},
                           {Change::PackTable},
                           {Change::Add, 0, someone(105)},
                           {Change::Rebuild},
                           {Change::Edit, 1, someone(106)},
                           {Change::ZapTable},
                           {Change::Add, 0, someone(107)}},
                          false);
}

TEST_F(KilledWriter, AtEveryFileChangeLeavesEveryTagTrueForTheNextWriter) {
    killAtEveryFileChange({{Change::Add, 0, someone(100)},
                           {Change::Edit, 4, someone(102)},
                           {Change::Delete, 6},
                           {Change::Recall, 6},
                           {Change::Edit, 2, someone(104)}},
                          true);
}

TEST_F(KilledWriter, AtEveryFileChangeOfAnExclusiveWriterLeavesEveryTagTrue) {
    killAtEveryFileChange({{Change::Add, 0, someone(100)},
                           {Change::Edit, 4, someone(102)},
                           {Change::Delete, 6},
                           {Change::Recall, 6},
                           {Change::Add, 0, someone(101)}},
                          false, true);
}

/// The disk fills at the Nth write of one change, for a moment or for good. The change is then whole, in the table and
/// every tag, and reported as made, or it is undone and reported as failed.
TEST_F(KilledWriter, AFullDiskAtEveryWriteOfAChangeLeavesEveryTagTrue) {
    struct Case {
        std::vector<Change> before;
        Change change;
    };
    const std::vector<Case> cases = {{{}, {Change::Edit, 4, someone(102)}},
                                     {{}, {Change::Add, 0, someone(101)}},
                                     {{}, {Change::Delete, 7}},
                                     {{{Change::Delete, 9}}, {Change::Recall, 9}}};
    for (const Case& one : cases) {
        for (const bool exclusive : {false, true}) {
            for (const auto duration : {test::FileFault::FromThenOn, test::FileFault::Once}) {
                for (int nth = 1;; ++nth) {
                    const std::string round = "change " + std::to_string(one.change.kind) +
                                              (exclusive ? " exclusive" : " shared") + " write " + std::to_string(nth) +
                                              (duration == test::FileFault::Once ? " once" : "");
                    restore();
                    Select(1);
                    ASSERT_TRUE(UseTable({.fileName = table_, .exclusive = exclusive}) && SetIndexTo(""));
                    Rows rows = start_;
                    for (const Change& change : one.before) {
                        ASSERT_TRUE(make(change)) << LastErrorText();
                        applyTo(rows, change);
                    }
                    bool made = false;
                    bool struck = false;
                    prepare(one.change);
                    {
                        // A full disk refuses what needs room. The semaphore's record is written over in place.
                        int writes = 0;
                        os::setFaultInjector([&](os::FileCall call, const os::Path& path) {
                            if (!test::FileFault::writes.contains(call) || path.extension() == ".@S@") return 0;
                            ++writes;
                            return writes == nth || (writes > nth && duration == test::FileFault::FromThenOn) ? ENOSPC
                                                                                                              : 0;
                        });
                        const ScopeExit healed([] { os::setFaultInjector({}); });
                        try {
                            made = commit(one.change);
                        } catch (const EVarkelError&) {
                        }
                        struck = writes >= nth;
                    }
                    if (made) applyTo(rows, one.change);
                    // Whatever the disk refused, the record in memory is the table's.
                    if (RecCount() > 0) {
                        Go(std::min(std::max(one.change.recNo, 1), RecCount()));
                        ASSERT_EQ(errorState.DbfError, 0) << round << ": " << LastErrorText();
                    }
                    CloseAllAreas();
                    check({rows}, round, false, nth % 2 == 0);
                    if (!struck || HasFailure()) break;
                }
            }
        }
    }
}

/// A writer that finds the mark of one that died between writing a record and its keys builds the tags again, and
/// its own new record must then be in each of them once.
TEST_F(KilledWriter, AWriterThatRebuildsForADeadOneIndexesItsOwnRecordOnce) {
    for (const Change& change :
         {Change{Change::Add, 0, someone(101)}, Change{Change::Edit, 5, someone(102)}, Change{Change::Delete, 8}}) {
        restore();
        Select(1);
        ASSERT_TRUE(UseTable({.fileName = table_, .exclusive = false}) && SetIndexTo(""));
        {
            // As the dead writer left it: in the middle of a change.
            os::File semaphore = os::File::open(semaphore_, os::Access::ReadWrite);
            semaphore.writeAt(4, std::string(1, '\x01'));
        }
        ASSERT_TRUE(make(change)) << LastErrorText();
        Rows rows = start_;
        applyTo(rows, change);
        CloseAllAreas();
        check({rows}, "change " + std::to_string(change.kind), false);
    }
}

/// Writers that go on while another dies at a random moment: whatever their changes interleave to, each record is in
/// each tag once, and a walk in each order shows every record.
TEST_F(KilledWriter, WritersThatOutliveAKilledOneKeepEveryTagTrue) {
    std::mt19937 random(23);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0; round < 100 && std::chrono::steady_clock::now() < deadline && !HasFailure(); ++round) {
        restore();
        const auto writer = [&](unsigned seed, bool appendsOnly) {
            return [=, this] {
                std::mt19937 own(seed);
                Select(1);
                if (!UseTable({.fileName = table_, .exclusive = false}) || !SetIndexTo("")) return 2;
                Set_Order_To(0);
                for (int i = 0; i < 150; ++i) {
                    const auto count = static_cast<unsigned>(std::max(RecCount(), 1));
                    const auto recNo = static_cast<std::int32_t>(1 + own() % count);
                    const unsigned pick = appendsOnly ? 0 : own() % 3;
                    const Change change = pick == 0   ? Change{Change::Add, 0, someone(own())}
                                          : pick == 1 ? Change{Change::Edit, recNo, someone(own())}
                                                      : Change{Change::Delete, recNo};
                    if (!make(change)) {
                        std::fprintf(stderr, "%s\n", LastErrorText().c_str());
                        return 1;
                    }
                }
                return 0;
            };
        };
        test::Child appender(writer(random(), true));
        test::Child changer(writer(random(), false));
        {
            test::Child victim(writer(random(), false));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
            victim.kill();
        }
        EXPECT_EQ(appender.wait(), 0);
        EXPECT_EQ(changer.wait(), 0);
        check({}, "round " + std::to_string(round), false, round % 2 == 1);
    }
}

TEST_F(KilledWriter, AtRandomMomentsLeavesEveryTagTrue) {
    std::mt19937 random(11);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (int round = 0; round < 300 && std::chrono::steady_clock::now() < deadline && !HasFailure(); ++round) {
        restore();
        // While this process has the table open, nobody can pack it or rebuild its index.
        const bool watched = round % 2 == 1;
        std::vector<Change> changes;
        Rows rows = start_;
        while (changes.size() < 400) {
            const auto recNo = static_cast<std::int32_t>(1 + random() % std::max<std::size_t>(rows.size(), 1));
            const unsigned pick = random() % 100;
            Change change;
            if (rows.empty() || pick < 30)
                change = {Change::Add, 0, someone(random())};
            else if (pick < 70)
                change = {Change::Edit, recNo, someone(random())};
            else if (pick < 84)
                change = {Change::Delete, recNo};
            else if (pick < 98 || watched)
                change = {Change::Recall, recNo};
            else
                change = {pick == 98 ? Change::PackTable : Change::Rebuild};
            applyTo(rows, change);
            changes.push_back(change);
        }
        const auto wait = std::chrono::microseconds(random() % 40000);
        std::size_t done = 0;
        runWriter(
            changes, wait, [] {}, done, watched);
        check(outcomes(changes, done), "round " + std::to_string(round), watched, round % 4 == 2);
    }
}

}  // namespace
}  // namespace dbengine
