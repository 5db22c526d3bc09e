#include "platform/os/file.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include "tests/support/folders.h"
#include "tests/support/processes.h"

namespace os {
namespace {

int errorOf(const std::function<void()>& action) try {
    action();
    return 0;
} catch (const FileError& error) {
    return error.code();
}

struct FileTest : testing::Test {
    FileTest() { writeFile(path, "content"); }
    TemporaryFolder folder;
    Path path = folder / "Table.DBF";
};

TEST_F(FileTest, ShareModesHoldBetweenTwoOpensInOneProcess) {
    using enum Access;
    using enum Share;
    const struct {
        Access firstAccess;
        Share firstShare;
        Access access;
        Share share;
        bool allowed;
    } cases[] = {
        {ReadWrite, DenyNone, ReadWrite, DenyNone, true}, {Read, DenyWrite, Read, DenyWrite, true},
        {ReadWrite, DenyWrite, Read, DenyNone, true},     {Read, DenyWrite, ReadWrite, DenyNone, false},
        {ReadWrite, DenyNone, Read, DenyWrite, false},    {Read, Exclusive, Read, DenyNone, false},
        {Read, DenyNone, Read, Exclusive, false},
    };
    for (const auto& c : cases) {
        const File first = File::open(path, c.firstAccess, c.firstShare);
        EXPECT_EQ(errorOf([&] { File::open(path, c.access, c.share); }), c.allowed ? 0 : SharingViolation)
            << &c - cases;
    }
}

TEST_F(FileTest, CreatingNeverEmptiesAFileInUse) {
    const File reader = File::open(path);
    for (const Share share : {Share::Exclusive, Share::DenyNone})
        EXPECT_EQ(errorOf([&] { File::create(path, share); }), SharingViolation);
    EXPECT_EQ(readFile(path), "content");
}

TEST_F(FileTest, ALockOutlivesOtherOpensOfItsProcess) {
    for (const Access access : {Access::ReadWrite, Access::Read}) {
        File holder = File::open(path, access), rival = File::open(path, access);
        ASSERT_TRUE(holder.tryLock(0x40000000, 10));
        File::open(path).close();
        EXPECT_FALSE(rival.tryLock(0x40000009, 1));
        EXPECT_TRUE(rival.tryLock(0x4000000A, 1));
        holder.unlock(0x40000000, 10);
        EXPECT_TRUE(rival.tryLock(0x40000009, 1));
    }
}

TEST_F(FileTest, AnotherProcessHoldsItsLockAndShareModeUntilItDies) {
    test::Child other([&] {
        File file = File::open(path, Access::ReadWrite, Share::DenyWrite);
        if (file.tryLock(100, 1)) writeFile(folder / "ready", "");
        return pause();
    });
    ASSERT_TRUE(test::eventually([&] { return exists(folder / "ready"); }));
    EXPECT_EQ(errorOf([&] { File::open(path, Access::ReadWrite); }), SharingViolation);
    EXPECT_FALSE(File::open(path).tryLock(100, 1));
    other.kill();
    EXPECT_TRUE(File::open(path, Access::ReadWrite, Share::Exclusive).tryLock(100, 1));
}

TEST_F(FileTest, ErrorsCarryTheEnginesNumbers) {
    char buffer[8];
    EXPECT_EQ(errorOf([&] { File::open(folder / "none"); }), FileNotFound);
    EXPECT_EQ(errorOf([&] { File::open(folder / "no/ne"); }), PathNotFound);
    EXPECT_EQ(errorOf([&] { File::open(folder.path()); }), AccessDenied);
    EXPECT_EQ(errorOf([&] { File::createNew(folder / "table.dbf"); }), FileExists);
    EXPECT_EQ(errorOf([&] { File::open(path).readExactlyAt(0, buffer); }), ReadPastEnd);
}

TEST_F(FileTest, NamesAreFoundInAnyCaseAndWithEitherSlash) {
    createFolders(folder / "Sub");
    writeFile(folder / "Sub/a.Mdx", "");
    EXPECT_EQ(findFile(folder / "sub\\A.MDX"), folder / "Sub/a.Mdx");
    EXPECT_EQ(companion(folder / "Sub/a.dbf", ".mdx"), folder / "Sub/a.Mdx");
    EXPECT_EQ(companion(path, ".dbt"), folder / "Table.DBT");
    EXPECT_EQ(companion(folder / "b.dbf", ".DBT"), folder / "b.dbt");
    EXPECT_THAT(listFiles(folder.path(), "*.dbf"), testing::ElementsAre(path));

    create_hard_link(path, folder / "link");
    EXPECT_TRUE(sameFile(folder / "Sub/../table.dbf", folder / "link"));
    EXPECT_FALSE(sameFile(path, folder / "Sub/a.Mdx"));
    EXPECT_EQ(plainFileName("../a\\b"), "_._a_b");
}

}  // namespace
}  // namespace os
