#include "platform/os/replace.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include "tests/support/faults.h"
#include "tests/support/folders.h"
#include "tests/support/processes.h"

namespace os {
namespace {

using Files = std::map<std::string, std::string>;
using test::FileFault;

const Files oldSet = {{"t.DBF", "old table"}, {"t.mdx", "old index"}, {"t.txt", "unrelated"}};
const Files newSet = {{"t.DBF", "new table"}, {"t.dbt", "new memo"}, {"t.txt", "unrelated"}};

void layOut(const Path& folder) {
    for (const auto& [name, content] : oldSet) writeFile(folder / name, content);
}

bool replaceSet(const Path& folder) try {
    FileSetReplacement replacement(folder / "t.dbf");
    writeFile(replacement.stage("t.dbf"), "new table");
    writeFile(replacement.stage("t.dbt"), "new memo");
    replacement.drop("t.mdx");
    replacement.commit();
    return true;
} catch (const FileError&) {
    return false;
}

TEST(Replace, AFileIsOldOrNewWhicheverCallFails) {
    for (int nth = 1;; ++nth) {
        const TemporaryFolder folder;
        writeFile(folder / "a", "old");
        const FileFault fault(nth);
        try {
            replaceFile(folder / "a", "new");
            EXPECT_EQ(test::snapshot(folder.path()), (Files{{"a", "new"}}));
            EXPECT_FALSE(fault.struck());
            EXPECT_GT(nth, 3);
            break;
        } catch (const FileError& error) {
            EXPECT_EQ(error.code(), DiskFull);
            EXPECT_EQ(test::snapshot(folder.path()), (Files{{"a", "old"}}));
        }
    }
}

TEST(Replace, KeepsLinksAndPermissions) {
    using std::filesystem::perms;
    const TemporaryFolder folder;
    writeFile(folder / "real", "old");
    permissions(folder / "real", perms(0640));
    create_symlink(Path("real"), folder / "link");
    replaceFile(folder / "link", "new");
    EXPECT_EQ(readFile(folder / "real"), "new");
    EXPECT_EQ(status(folder / "real").permissions(), perms(0640));
    replaceFile(folder / "real", "secret", Readers::OwnerOnly);
    EXPECT_EQ(status(folder / "real").permissions(), perms(0600));
}

TEST(Replace, ANewFileIsOpenToAllWhoMayWriteItsFolderUnlessTheFolderIsSticky) {
    using std::filesystem::perms;
    const TemporaryFolder folder;
    for (const auto& [mode, shared] : {std::pair(perms(0777), true), std::pair(perms(01777), false)}) {
        const Path made = folder / (shared ? "shared" : "sticky");
        create_directory(made);
        permissions(made, mode);
        replaceFile(made / "new", "new");
        EXPECT_EQ((status(made / "new").permissions() & perms::others_write) != perms::none, shared) << made;
    }
}

TEST(Replace, ASetWithALinkedMemberIsRefused) {
    for (const char* name : {"t.DBF", "t.mdx"}) {
        const TemporaryFolder folder, elsewhere;
        layOut(folder.path());
        renameFile(folder / name, elsewhere / name);
        create_symlink(elsewhere / name, folder / name);
        EXPECT_FALSE(replaceSet(folder.path()));
        EXPECT_TRUE(is_symlink(folder / name));
        EXPECT_EQ(test::snapshot(folder.path()), oldSet);
    }
}

TEST(Replace, SweepsOnlyOldStagingsThatNoJournalNeeds) {
    const TemporaryFolder folder;
    const Path left = folder / ".staged-0123456789ab", running = folder / ".staged-ba9876543210",
               usersOwn = folder / ".staged-work";
    for (const Path& path : {left / "old", running, usersOwn}) createFolders(path);
    for (const Path& path : {left, usersOwn}) last_write_time(path, last_write_time(path) - std::chrono::hours(25));

    writeFile(folder / ".t.dbf.swap", left.filename().native());
    replaceFile(folder / "a", "");
    EXPECT_TRUE(exists(left));
    removeFile(folder / ".t.dbf.swap");
    replaceFile(folder / "a", "");
    EXPECT_EQ(std::tuple(exists(left), exists(running), exists(usersOwn)), std::tuple(false, true, true));
}

TEST(Replace, ASetIsOldOrNewWhicheverCallFails) {
    for (const auto duration : {FileFault::Once, FileFault::FromThenOn}) {
        bool replaced = false;
        for (int nth = 1; !replaced; ++nth) {
            const TemporaryFolder folder;
            layOut(folder.path());
            {
                const FileFault fault(nth, duration);
                replaced = replaceSet(folder.path());
                ASSERT_NE(replaced, fault.struck());
            }
            if (duration == FileFault::FromThenOn) recoverFileSet(folder / "T.dbf");
            EXPECT_EQ(test::snapshot(folder.path()), replaced ? newSet : oldSet) << nth;
        }
    }
}

TEST(Replace, ASetSurvivesTheDeathOfItsWriter) {
    bool replaced = false;
    for (int nth = 1; !replaced; ++nth) {
        const TemporaryFolder folder;
        layOut(folder.path());
        test::Child writer([&] {
            setFaultInjector(
                [calls = 0, nth](FileCall, const Path&) mutable { return ++calls == nth ? _exit(1), 0 : 0; });
            return replaceSet(folder.path()) ? 0 : 2;
        });
        replaced = writer.wait() == 0;
        recoverFileSet(folder / "t.dbf");
        Files visible = test::snapshot(folder.path());
        std::erase_if(visible, [](const auto& file) { return file.first.starts_with(".staged-"); });
        EXPECT_EQ(visible, replaced ? newSet : oldSet) << nth;
    }
}

}  // namespace
}  // namespace os
