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
