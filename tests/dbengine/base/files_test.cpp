#include "dbengine/base/files.h"

#include "dbengine/base/paths.h"
#include "tests/dbengine/support/engine_test.h"
#include "tests/support/faults.h"

namespace dbengine {
namespace {

namespace fs = std::filesystem;
using Files = EngineTest;

TEST_F(Files, ExtensionsBelongToTheLastName) {
    EXPECT_EQ(DefaultExt("a.b/c  ", "DBF"), "a.b/c.DBF");
    EXPECT_EQ(DefaultExt("data.", "DBF"), "data.");
    EXPECT_EQ(ForceExt("a.b\\c.d.e", "MDX"), "a.b\\c.d.MDX");
    EXPECT_EQ(JustName("a/b\\c.d"), "c");
    os::writeFile(path("Real.dbf"), "");
    EXPECT_EQ(fullPath(path("./REAL "), "DBF"), path("Real.dbf"));
    EXPECT_EQ(companionPath(path("REAL.DBF"), "DBT"), path("Real.dbt"));
}

TEST_F(Files, ACopyKeepsContentAndDate) {
    const std::string content(200'000, 'x');
    os::writeFile(path("a"), content);
    EXPECT_TRUE(FileDatedToday(path("a")));
    fs::last_write_time(path("a"), fs::last_write_time(path("a")) - std::chrono::days(3));
    CopyFile(path("A"), path("b"));
    EXPECT_EQ(bytesOf("b"), content);
    EXPECT_EQ(fs::last_write_time(path("b")), fs::last_write_time(path("a")));
    EXPECT_FALSE(FileDatedToday(path("b")));
}

TEST_F(Files, ACopyNeverHarmsItsSourceAndAFailedOneNotItsTarget) {
    os::writeFile(path("a"), "source");
    os::writeFile(path("b"), "target");
    fs::create_hard_link(path("a"), path("link"));
    CopyFile(path("a"), path("link"));
    EXPECT_EQ(takeError(), "220: File cannot be copied onto itself. [CopyFile(a,link)]");
    CopyFile(path("none"), path("b"));
    EXPECT_EQ(takeError(), "2: Error reading none [CopyFile(none,b)]");
    {
        const test::FileFault fault(2, test::FileFault::FromThenOn, test::FileFault::writes);
        CopyFile(path("a"), path("b"));
    }
    EXPECT_EQ(takeError(), "101: Error writing b [CopyFile(a,b)]");
    EXPECT_EQ(bytesOf("a") + bytesOf("b"), "sourcetarget");
}

TEST_F(Files, ErasingSparesWhatIsInUse) {
    for (const char* name : {"a.tmp", "B.TMP", "c.tmp", "d.txt"}) os::writeFile(path(name), "");
    const os::File inUse = os::File::open(path("c.tmp"));
    EraseFiles(path("*.tmp"));
    EXPECT_EQ(takeError(), "5: Could not erase 1 files like *.tmp");
    EXPECT_THAT(test::snapshot(folder.path()), testing::ElementsAre(testing::Key("c.tmp"), testing::Key("d.txt")));
    EraseFiles(path("c.tmp"));
    EXPECT_EQ(takeError(), "32: Error erasing c.tmp");

    SetAutoErrorCheck(true);
    EraseFiles(path("*.none"));
    EXPECT_EQ(takeError(), "2: ");
}

TEST_F(Files, RenamingCrossesFileSystemsAndOverwritesNothing) {
    const std::string temporary = UniqueFilename();
    EXPECT_THAT(JustName(temporary), testing::StartsWith("VKR"));
    os::writeFile(temporary, "moved");
    {
        const test::FileFault fault(1, test::FileFault::Once, {os::FileCall::Rename}, EXDEV);
        RenameFileDb(temporary, path("a"));
    }
    EXPECT_EQ(bytesOf("a"), "moved");
    EXPECT_FALSE(FileExistsDb(temporary));
    os::writeFile(path("b"), "kept");
    RenameFileDb(path("a"), path("B"));
    EXPECT_EQ(takeError(), "80: Error renaming a to B");
}

}  // namespace
}  // namespace dbengine
