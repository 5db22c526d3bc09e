#include <numeric>

#include "tests/dbengine/dataset/dataset_test.h"
#include "tests/support/faults.h"

namespace dbengine {
namespace {

using namespace dataset;

std::string bytesFrom(int firstByte, int copies) {
    std::string run(static_cast<std::size_t>(256 - firstByte), '\0');
    std::iota(run.begin(), run.end(), static_cast<char>(firstByte));
    std::string bytes;
    while (copies-- > 0) bytes += run;
    return bytes;
}

/// Two records with a memo each, in an exclusive table of each level.
class Memos : public DataSetTest, public testing::WithParamInterface<int> {
protected:
    Memos() {
        SetDbfType(GetParam());
        write({{"NOTE", 'M'}, {"QTY", 'N', 5, 1}}, {{"old text"}, {"neighbour"}});
        table.SetExclusive(true);
        table.Open();
    }
};

TEST_P(Memos, AFileComesBackByteForByte) {
    const std::string text = bytesFrom(' ', 9);
    for (const std::string& content : {bytesFrom(0, 300), text, text + '\0' + text, text + "\x1A ", std::string()}) {
        os::writeFile(path("in"), content);
        EXPECT_EQ(table.FileToBlob(path("in"), "note"), std::ssize(content));
        EXPECT_TRUE(table.Modified());
        table.Post();
        table.Close();
        table.Open();
        EXPECT_EQ(table.BlobToFile("note", path("out")), std::ssize(content));
        EXPECT_TRUE(bytesOf("out") == content && first(table) == content);
        EXPECT_FALSE(table.Editing());
    }
    EXPECT_THAT(column(table), ElementsAre("", "neighbour"));
}

TEST_P(Memos, CancelBringsBackTheOldMemoAndPostTheNew) {
    const std::vector<std::pair<std::function<void()>, std::string>> writes = {
        {[&] { table.SetCField("NOTE", "caf\xE9"); }, "caf\xE9"},
        {[&] {
             table.SetMField("NOTE", {"\xEC", "two"});
         },
         "\xEC\r\ntwo\r\n"},
        {[&] { table.SetBlobField("NOTE", "\1\2"); }, "\1\2"},
        {[&] { table.CreateBlobStreamByName("NOTE", bmWrite); }, ""},
        {[&] { table.CreateBlobStreamByName("NOTE", bmWrite)->Write("stream"); }, "stream"},
        {[&] { table.ClearMemoField("NOTE"); }, ""},
    };
    for (const auto& [write, result] : writes) {
        const std::string before = first(table);
        write();
        EXPECT_EQ(first(table), result);
        table.Cancel();
        EXPECT_EQ(first(table), before);
        write();
        table.Post();
        EXPECT_THAT(column(table), ElementsAre(result, "neighbour"));
        table.First();
    }
}

TEST_P(Memos, TextStaysATextMemoInTheTablesCodePage) {
    table.SetCField("NOTE", "caf\xE9\r\n\xEC");
    table.Post();
    EXPECT_EQ(table.GetMFieldType("NOTE"), mtMemo);
    EXPECT_THAT(table.GetMField("NOTE"), ElementsAre("caf\xE9", "\xEC"));
    std::string piece(4, '\0');
    EXPECT_EQ(table.GetBlobField("NOTE", piece), 4);
    EXPECT_EQ(piece, "caf\x82");
    EXPECT_EQ(table.GetBlobNext(piece), 3);

    const std::unique_ptr<TBlobStream> stream = table.CreateBlobStreamByName("NOTE", bmRead);
    EXPECT_EQ(stream->Seek(-1, soFromEnd), 6);
    EXPECT_EQ(stream->Read(piece), 1);
    stream->Close();
    table.SetBlobField("NOTE", "\1");
    EXPECT_EQ(table.GetMFieldType("NOTE"), GetParam() == dBase3 ? mtBlob : mtMemo);
}

TEST_P(Memos, ACopiedRecordHasItsOwnMemo) {
    table.AppendRec();
    table.AppendBlank();
    table.CopyFrom(1);
    table.First();
    for (const char* text : {"one", "two", "three"}) {
        table.SetCField("NOTE", text);
        table.Post();
    }
    table.PackMemoFile();
    EXPECT_EQ(first(table), "three");
    EXPECT_THAT(column(table), ElementsAre("three", "neighbour", "old text", "old text"));
}

TEST_P(Memos, WhicheverWriteFailsTheOldOrTheNewMemoIsThere) {
    ErrorCheckOff();
    for (int nth = 1, struck = true; struck; ++nth) {
        const std::string before = first(table);
        const std::string text = std::string(700, 'x') + std::to_string(nth);
        std::string refusal;
        {
            const test::FileFault fault(nth);
            refusal = refusalOf([&] { table.SetCField("NOTE", text), table.Post(); });
            struck = fault.struck();
        }
        table.Cancel();
        EXPECT_THAT(column(table), ElementsAre(refusal.empty() ? text : before, "neighbour")) << nth;
        table.First();
    }
}

TEST_P(Memos, AWrongFieldOrFileIsRecordedAndChangesNothing) {
    ErrorCheckOff();
    EXPECT_TRUE(table.IsMemoEmpty("NONE"));
    EXPECT_EQ(takeError(), "220: Field \"NONE\" not in \"t.dbf\" [IsMemoEmpty]");
    table.SetMField("QTY", {"x"});
    EXPECT_EQ(takeError(),
              "220: \"SetMField()\" expects field \"QTY\" to be of type:\r"
              "\"memo\".\"QTY\" actually is: \"Numeric, width: 5 decimals: 1\"");
    EXPECT_EQ(table.FileToBlob(path("none"), "NOTE"), 0);
    EXPECT_EQ(takeError(), "2:  [FileToBlob(none,NOTE)]");
    EXPECT_EQ(table.BlobToFile("NOTE", path("t.dbf")), 0);
    EXPECT_EQ(takeError(), "32:  [BlobToFile(NOTE,t.dbf)]");
    EXPECT_FALSE(table.Editing());
}

INSTANTIATE_TEST_SUITE_P(Levels, Memos, testing::Values(dBase3, dBase4, foxPro, level7));

}  // namespace
}  // namespace dbengine
