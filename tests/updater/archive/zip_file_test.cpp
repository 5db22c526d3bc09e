#include "updater/archive/zip_file.h"

#include <gmock/gmock.h>

#include "tests/support/folders.h"
#include "tests/support/processes.h"

namespace updater {
namespace {

using Files = std::map<std::string, std::string>;
using std::filesystem::perms;
using testing::HasSubstr;
using testing::ThrowsMessage;

struct ZipFileTest : testing::Test {
    /// `statements` fill the archive `z` of Python's zipfile.
    void make(const std::string& statements) {
        test::python("import sys\nfrom zipfile import *\nz = ZipFile(sys.argv[1], 'w')\n" + statements + "\nz.close()",
                     {archive});
    }
    void patch(const std::string& from, const std::string& to) {
        std::string bytes = os::readFile(archive);
        for (size_t at = 0; (at = bytes.find(from, at)) != bytes.npos; at += to.size())
            bytes.replace(at, from.size(), to);
        os::writeFile(archive, bytes);
    }

    test::TemporaryFolder folder;
    os::Path archive = folder / "a.zip";
    os::Path out = folder / "in/out";
};

TEST_F(ZipFileTest, ReadsPythonsArchivesWithNamesInBothEncodings) {
    make(
        "z.writestr('dir/sub/big', 'abc' * 1000000, ZIP_DEFLATED); z.writestr('empty/', '')\n"
        "z.writestr('stored', ''); z.writestr('deflated', '', ZIP_DEFLATED); z.writestr('dir\\\\back', 'b')\n"
        "z.writestr('地図.txt', 'utf'); z.writestr('@@.txt', 'sjis'); z.comment = b'c' * 65513\n"
        "z.writestr('Case', 'upper'); z.writestr('case', 'lower')");
    patch("@@.txt", "\x95\x5C.txt");  // 表, whose second byte is that of a backslash
    UnZipToFolder(archive, out);
    Files files = test::snapshot(out);
    EXPECT_EQ(files.extract("dir/sub/big").mapped().size(), 3000000u);
    EXPECT_EQ(files, (Files{{"stored", ""},
                            {"deflated", ""},
                            {"dir/back", "b"},
                            {"地図.txt", "utf"},
                            {"表.txt", "sjis"},
                            {"Case", "upper"},
                            {"case", "lower"}}));
    EXPECT_TRUE(is_directory(out / "empty"));
}

TEST_F(ZipFileTest, ReadsAStreamedArchiveOfZipWithNamesInBothEncodingsAndKeepsOnlyTheExecutableBit) {
    os::writeFile(folder / "tool", std::string(60, 't'));
    permissions(folder / "tool", perms(04755));
    os::writeFile(folder / "日本", "text");
    os::writeFile(folder / "\x93\xFA\x96\x7B.txt", "sjis");  // zip takes names as they are on disk
    test::outputOf({"sh", "-c", "cd \"$0\" && zip -q -fz- - tool 日本 *.txt | cat > a.zip", folder.path()});
    UnZipToFolder(archive, out);
    EXPECT_EQ(test::snapshot(out), (Files{{"tool", std::string(60, 't')}, {"日本", "text"}, {"日本.txt", "sjis"}}));
    EXPECT_EQ(status(out / "tool").permissions() & perms(07100), perms::owner_exec);
    EXPECT_EQ(status(out / "日本").permissions() & perms(0111), perms::none);
}

TEST_F(ZipFileTest, NoEntryLeavesTheFolder) {
    os::createFolders(out);
    create_directory_symlink(folder / "in", out / "Link");
    const std::string absolute = (folder / "in/evil").string();
    for (const std::string& name : std::vector<std::string>{"../evil", "..\\\\evil", "a/../../evil", absolute,
                                                            "\\\\evil", "c:evil", "Link/evil"}) {
        make("z.writestr('" + name + "', 'x')");
        EXPECT_THAT([&] { UnZipToFolder(archive, out); }, ThrowsMessage<EZipException>(HasSubstr("outside"))) << name;
    }
    make("i = ZipInfo('l'); i.external_attr = 0o120777 << 16; z.writestr(i, '..')");
    EXPECT_THROW(UnZipToFolder(archive, out), EZipException);
    EXPECT_THAT(test::snapshot(folder / "in"), testing::IsEmpty());
}

TEST_F(ZipFileTest, SaysWhatIsWrongWithADamagedArchive) {
    using namespace std::string_literals;
    const struct {
        std::string from, to, message;
    } cases[] = {
        {"PK\x05\x06", "PK..", "zip ファイルを読み取る際にエラーが発生しました"},
        {"PK\x01\x02", "PK..", "Zip セントラル ヘッダーのシグネチャが無効です"},
        {"PK\x03\x04", "PK..", "Zip ローカル ヘッダーのシグネチャが無効です"},
        {"content", "CONTENT", "CRC-32"},
        {"\7\0\0\0\7\0\0\0"s, "\7\0\0\0\x20\0\0\0"s, "エラー"},  // longer than its data
    };
    for (const auto& c : cases) {
        make("z.writestr('a', 'content')");
        patch(c.from, c.to);
        EXPECT_THAT([&] { UnZipToFolder(archive, out); }, ThrowsMessage<EZipException>(HasSubstr(c.message)));
    }
    make("z.writestr('a', 'content', ZIP_BZIP2)");
    TZipFile zip;
    EXPECT_THAT([&] { zip.ExtractAll(out); },
                ThrowsMessage<EZipException>("ファイルは読み取り用に開いておく必要があります"));
    zip.Open(archive);
    EXPECT_THAT([&] { zip.Extract(0, out); }, ThrowsMessage<EZipException>(HasSubstr("method 12")));
    EXPECT_THAT([&] { zip.Extract(1, out); }, ThrowsMessage<EZipException>("指定されたファイルが見つかりません"));
    zip.Close();
    os::writeFile(archive, "");
    EXPECT_THAT([&] { zip.Open(archive); }, ThrowsMessage<EZipException>("ストリームからの読み取りエラー"));
}

}  // namespace
}  // namespace updater
