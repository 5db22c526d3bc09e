#include "dbengine/area/edit.h"

#include "dbengine/area/conditions.h"
#include "dbengine/area/copy.h"
#include "dbengine/area/info.h"
#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/pack.h"
#include "dbengine/area/use.h"
#include "dbengine/base/files.h"
#include "dbengine/memo/memo.h"
#include "dbengine/memo/memo_text.h"
#include "tests/dbengine/support/engine_test.h"
#include "tests/support/faults.h"

namespace dbengine {
namespace {

const Fields awkwardFields = {{"EDITED", 'C', 3}, {"N", 'N', 20}, {"X", 'N', 6, 2},
                              {"D", 'D'},         {"L", 'L'},     {"T", 'C', 4}};
const Rows awkward = {
    {"old", "12345678901234567891", "******", "19400309", "?", "\xC3\xA9\x81\xFF"},
    {"old", "", "+1.5  ", "20231345", "y", std::string("a\0b\x1A", 4)},
    {"old", "00360610001001", "1e3", "00000000", " ", " x"},
};

using Editing = EngineTest;

TEST_F(Editing, WhatWasNotChangedComesThroughByteForByte) {
    create("t.dbf", awkwardFields, awkward);
    open(1, "t.dbf");
    const auto records = [&](const std::string& name) { return bytesOf(name).substr(8); };
    std::string expected = records("t.dbf");
    for (std::size_t at; (at = expected.find("old")) != std::string::npos;) expected.replace(at, 3, "new");

    for (FLock(); !dEOF(); Skip(1)) {
        user().setText(1, "new");
        Replace();
    }
    ReplaceAllRecords();
    EXPECT_EQ(records("t.dbf"), expected);
    CopyTo(path("copy.dbf"));
    EXPECT_EQ(records("copy.dbf"), expected);

    Fields reordered(awkwardFields.rbegin(), awkwardFields.rend());
    create("reordered.dbf", reordered);
    AppendFrom(path("copy"));
    create("back.dbf", awkwardFields);
    AppendFrom(path("reordered"));
    CloseSelectedArea();
    EXPECT_EQ(records("back.dbf"), expected);
}

TEST_F(Editing, PeekAndPokeReachAnyRecord) {
    create("t.dbf", awkwardFields, awkward);
    Poke("abcdef", 1, 2);
    Poke("*", 0, 2);
    EXPECT_EQ(Peek(1, 2) + Peek(0, 2) + Peek(0, 1) + Peek(7, 1) + Peek(1, 4), "abc* ");
    Skip(1);
    EXPECT_TRUE(Deleted());
    Skip(9);
    DeleteRec();
    EXPECT_FALSE(failed());
    RecallRec();
    EXPECT_EQ(takeError(), "1103: t.dbf at EOF [RecallRec]");
}

const Rows noted = {{"one", "first memo"}, {"two", std::string(2000, '2')}, {"six", ""}, {"ten", "last memo"}};

class Rewriting : public EngineTest, public testing::WithParamInterface<int> {
protected:
    void createWithSecondDeleted() const {
        SetDbfType(GetParam());
        create("t.dbf", {{"A", 'C', 3}, {"NOTE", 'M'}}, noted);
        Go(2);
        DeleteRec();
        open(1, "t.dbf", true);
    }
    std::uintmax_t memoSize() const { return os::fileSize(path("t." + MemoExt(GetParam()))); }

    /// Fails each file call of `command` in turn, for once and for good.
    void expectOldOrNew(const std::function<bool()>& command, const Rows& after) const {
        for (const auto duration : {test::FileFault::Once, test::FileFault::FromThenOn}) {
            for (int nth = 1, struck = true; struck; ++nth) {
                createWithSecondDeleted();
                bool done = false;
                {
                    const test::FileFault fault(nth, duration);
                    done = command();
                    struck = fault.struck();
                    EXPECT_NE(done, failed()) << nth;
                    if (duration == test::FileFault::FromThenOn) CloseSelectedArea();
                }
                const auto oldOrNew = testing::AnyOf(after, done ? after : noted);
                if (currentArea()) {
                    EXPECT_THAT(rows(), oldOrNew) << "still open, call " << nth;
                }
                open(1, "t.dbf", true);
                ASSERT_THAT(rows(), oldOrNew) << "call " << nth;
            }
        }
    }
};

TEST_P(Rewriting, PackDropsDeletedRecordsAndTheirMemosAndKeepsOthersOut) {
    createWithSecondDeleted();
    const std::uintmax_t before = memoSize();
    ASSERT_TRUE(Pack());
    EXPECT_EQ(user().stored(1), "one");
    EXPECT_LT(memoSize(), before - 1990);
    appendRow({"new", "after"});
    EXPECT_EQ(rows(), (Rows{noted[0], noted[2], noted[3], {"new", "after"}}));
    EXPECT_THROW(os::File::open(path("t.dbf")), os::FileError);

    for (GoTop(); !dEOF(); Skip(1)) DeleteRec();
    ASSERT_TRUE(Pack());
    EXPECT_TRUE(dBOF() && dEOF() && RecNo() == 0);
    EXPECT_EQ(os::fileSize(path("t.dbf")), currentArea()->HeaderLen + 1U);
}

TEST_F(Editing, PackingThroughLinksPacksWhatTheyLeadTo) {
    os::createFolders(path("real"));
    create("real/notes.dbf", {{"NOTE", 'M'}}, {{"gone"}, {"kept"}});
    DeleteRec();
    CloseAllAreas();
    std::filesystem::create_symlink("real/notes.dbf", path("link.dbf"));
    std::filesystem::create_symlink("real/notes.dbt", path("link.dbt"));
    open(1, "link.dbf", true);
    ASSERT_TRUE(Pack()) << takeError();
    appendRow({"added"});
    open(1, "real/notes.dbf");
    EXPECT_EQ(rows(), (Rows{{"kept"}, {"added"}}));
}

TEST_P(Rewriting, ZapLeavesWhatCreatingLeaves) {
    createWithSecondDeleted();
    SetDbfType(GetParam() == foxPro ? dBase3 : foxPro);
    ASSERT_TRUE(Zap());
    CloseSelectedArea();
    const auto zapped = test::snapshot(folder.path());
    SetDbfType(GetParam());
    create("t.dbf", {{"A", 'C', 3}, {"NOTE", 'M'}});
    CloseSelectedArea();
    EXPECT_EQ(zapped, test::snapshot(folder.path()));
}

TEST_P(Rewriting, AMemoBeyondTheFileStopsThePackBeforeAnythingChanges) {
    createWithSecondDeleted();
    Poke("       999", 2, 4);
    EXPECT_FALSE(Pack());
    EXPECT_THAT(takeError(), testing::MatchesRegex("1003: t.... Memo block # 999 Record # 4 .PackMemo."));
    EXPECT_EQ(rows().at(1), noted[1]);
}

TEST_P(Rewriting, AFailedPackLeavesTheOldOrTheNew) { expectOldOrNew(Pack, {noted[0], noted[2], noted[3]}); }

TEST_P(Rewriting, AFailedZapLeavesTheOldOrTheNew) { expectOldOrNew(Zap, {}); }

TEST_P(Rewriting, AFailedMemoPackLosesNoMemo) {
    expectOldOrNew(
        [] {
            PackMemofile();
            return !failed();
        },
        noted);
}

TEST_P(Rewriting, AFailedMemoWriteLeavesTheOldOrTheNew) {
    for (const std::string& text : {std::string("fits"), std::string(3000, 'x')}) {
        Rows after = noted;
        after[0][1] = text;
        expectOldOrNew(
            [&] {
                const std::int32_t block = EditMemo(user().memoBlock(2), {{text}});
                if (failed()) return false;
                user().setMemoBlock(2, block);
                Replace();
                return !failed();
            },
            after);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Rewriting, testing::Values(dBase3, dBase4, foxPro));

}  // namespace
}  // namespace dbengine
