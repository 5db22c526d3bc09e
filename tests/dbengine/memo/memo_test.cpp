#include "dbengine/memo/memo.h"

#include <numeric>

#include "dbengine/area/copy.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/pack.h"
#include "dbengine/area/use.h"
#include "dbengine/base/bytes.h"
#include "dbengine/memo/blob.h"
#include "dbengine/memo/memo_text.h"
#include "tests/dbengine/support/engine_test.h"

namespace dbengine {
namespace {

using namespace std::string_literals;

constexpr int levels[] = {dBase3, dBase4, level7, foxPro};

class Memos : public EngineTest {
protected:
    void createAt(int level) const {
        SetDbfType(level);
        create("t.dbf", {{"NOTE", 'M'}});
        open(1, "t.dbf");
    }
    std::string memoFile() const { return bytesOf("t." + MemoExt(GetMemoType())); }

    static Row readLines(std::int32_t block) { return MemoHooks.MemoAssignText(block); }
    static std::string number(std::uint32_t value) {
        std::string bytes(4, '\0');
        store32(bytes.data(), value);
        return bytes;
    }
};

TEST_F(Memos, EachLayoutIsWrittenByteForByte) {
    createAt(dBase3);
    EXPECT_EQ(AddMemo(" \r\n"), 0);
    EXPECT_EQ(AddMemo(std::string(1000, 'x') + "  "), 1);
    EXPECT_EQ(WriteBlobField(0, "ab", BlobText::Binary), -3);
    EXPECT_EQ(memoFile(), "\4"s + std::string(511, '\0') + std::string(1000, 'x') + "\x1A" + std::string(23, '\0') +
                              "\xFF\xFF\x08\0\x0A\0\0\0ab"s);

    createAt(dBase4);
    EXPECT_EQ(AddMemo("one"), 1);
    EXPECT_EQ(AddMemo("two!"), 2);
    EXPECT_EQ(memoFile(), "\3\0\0\0\0\0\0\0T\0\0\0\0\0\0\0\0\0\2\1\0\2"s + std::string(490, '\0') +
                              "\xFF\xFF\x08\0\x0B\0\0\0one"s + std::string(501, '\0') +
                              "\xFF\xFF\x08\0\x0C\0\0\0two!"s);

    createAt(foxPro);
    EXPECT_EQ(AddMemo("one"), 8);
    EXPECT_EQ(memoFile(), "\0\0\0\x09\0\0\0\x40"s + std::string(504, '\0') + "\0\0\0\1\0\0\0\3one"s);
}

TEST_F(Memos, LinesAreSplitAtTheirEndsAndJoinedByTheStream) {
    createAt(dBase4);
    const std::string full(254, 'x');
    const std::string wrapped = std::string(250, 'w') + "  word";
    const std::int32_t block = AddMemo("AB\r\n\r\nCD\x8D\nEF\x8DG\r\n" + full + "\r\n" + full + "yz\r\n" + wrapped);
    EXPECT_EQ(GetMemo(block), (MemoLines{{"AB", LineEnd::Hard},
                                         {"", LineEnd::Hard},
                                         {"CD", LineEnd::Soft},
                                         {"EF\x8DG", LineEnd::Hard},
                                         {full, LineEnd::Hard},
                                         {full},
                                         {"yz", LineEnd::Hard},
                                         {wrapped.substr(0, 252)},
                                         {"word"}}));
    EXPECT_EQ(readLines(block), (Row{"AB", "", "CDEF\x8DG", full, full + "yz", wrapped}));
}

TEST_F(Memos, ATextReadAndWrittenBackIsWhole) {
    std::string text;
    for (std::size_t line = 0; line < 2000; ++line)
        text += std::string(line % 600, 'x') + (line % 7 ? "\r\n" : " \x8D\n");
    text += "a lone\nline feed, an end\x1A mark and no line end";
    for (const int level : levels) {
        createAt(level);
        const std::int32_t block = AddMemo(text);
        EXPECT_TRUE(memoAt(EditMemo(block, GetMemo(block).value())) == text) << level;
    }
}

TEST_F(Memos, AStreamRewritesAndAppendsAndKeepsItsBlocksWhereItFits) {
    createAt(dBase4);
    std::int32_t block = AddMemo("old");
    AddMemo("neighbour");
    MemoStream stream;
    EXPECT_FALSE(stream.reset());
    ASSERT_TRUE(AssignMemo(stream, block));
    ASSERT_TRUE(stream.rewrite() && block == 0 && stream.write("n") && stream.writeLine("ew") && stream.close());
    EXPECT_EQ(block, 1);
    EXPECT_EQ(ActiveMemos(), 1);

    ASSERT_TRUE(stream.append() && stream.write(std::string(600, 'x')) && stream.close());
    EXPECT_EQ(block, 3);
    EXPECT_EQ(readLines(block), (Row{"new", std::string(600, 'x')}));
    EXPECT_EQ(memoAt(2), "neighbour");
    EXPECT_LT(ActiveMemos(), 1);

    ASSERT_TRUE(stream.reset());
    EXPECT_FALSE(stream.write("x"));
    EXPECT_EQ(stream.ioResult(), errNotOpenForOutput);
    ASSERT_TRUE(stream.rewrite() && stream.close());
    EXPECT_EQ(block, 0);
}

TEST_F(Memos, ABlobSurvivesPackingAndCopyingBetweenAllLevels) {
    std::string bytes(70'000, '\0');
    std::iota(bytes.begin(), bytes.end(), 0);
    const Rows content = {{bytes}, {"text\x1Awith a mark"}, {"\xFF\xFF\x08\0 like a header"s}, {"plain \x82"}};
    for (const int from : levels) {
        createAt(from);
        open(1, "t.dbf", true);
        AddMemo("unused");
        for (const Row& row : content) {
            user().setMemoBlock(1, WriteBlobField(0, row[0], BlobText::Binary));
            Append();
        }
        PackMemofile();
        EXPECT_EQ(memoAt(user().memoBlock(1)), content.back()[0]);
        for (const int to : levels) {
            SetDbfType(to);
            CopyTo(path("copy"));
            const AreaScope kept;
            open(2, "copy");
            EXPECT_TRUE(rows() == content) << from << " to " << to;
            EXPECT_EQ(Peek(1, 4).find('-') != std::string::npos, from == dBase3 && to == dBase3);
            CloseSelectedArea();
        }
    }
}

TEST_F(Memos, TextIsToldFromBinaryByTheWholeBlob) {
    createAt(dBase4);
    const std::string accents(2000, '\xE9');
    for (const auto& [bytes, inFile] :
         {std::pair{accents, std::string(2000, '\x82')}, {accents + '\1', accents + '\1'}}) {
        const std::int32_t block = NewBlob(true, 0, BlobAccess::Write);
        for (std::size_t at = 0; at < bytes.size(); at += 1024)
            WriteBlobStream(bytes.substr(at, 1024), BlobText::Automatic);
        EXPECT_EQ(AddMemo("meanwhile"), 0);
        ASSERT_TRUE(DestroyBlobDescriptor());
        EXPECT_EQ(memoAt(block), inFile);

        NewBlob(true, block, BlobAccess::Read);
        std::string read;
        std::array<char, 700> piece;
        while (const auto count = ReadBlobStream(piece, BlobText::Automatic)) read.append(piece.data(), count);
        EXPECT_EQ(read, bytes);
    }
}

TEST_F(Memos, ABlobIsPositionedWithinItsSize) {
    createAt(dBase3);
    std::string buffer(3, ' ');
    EXPECT_EQ(ReadBlob(AddMemo("abcde"), buffer), 3);
    EXPECT_EQ(ReadOpenBlob(buffer), 2);
    EXPECT_EQ(buffer, "dec");
    EXPECT_EQ(SeekBlob(-9, BlobOrigin::Current), 0);
    EXPECT_EQ(SeekBlob(0, BlobOrigin::End), 5);

    const std::int32_t block = OpenBlob(0, BlobAccess::Write, 4);
    EXPECT_EQ(WriteBlobStream("123456", BlobText::Binary), 4);
    SeekBlob(1, BlobOrigin::Start);
    WriteBlobStream("\xE9", BlobText::Text);
    DestroyBlobDescriptor();
    EXPECT_EQ(memoAt(block),
              "1\x82"
              "34");
}

TEST_F(Memos, CiphersApplyToTextAndBlobs) {
    const RecordCipher reverse = [](std::span<char> bytes) { std::ranges::reverse(bytes); };
    const std::string text = "secret" + std::string(3000, 'x');
    for (const int level : levels) {
        createAt(level);
        UseCrypt(path("t.dbf EXCLUSIVE"), nullptr, 0, reverse, reverse);
        appendRow({text});
        user().setMemoBlock(1, WriteBlobField(0, text, BlobText::Binary));
        Append();
        ReplaceAllRecords();
        ASSERT_TRUE(Pack());
        EXPECT_TRUE(rows() == Rows(2, {text})) << level;
        open(1, "t.dbf");
        EXPECT_THAT(memoFile(),
                    testing::AllOf(testing::HasSubstr("terces"), testing::Not(testing::HasSubstr("secret"))));
    }
}

TEST_F(Memos, FreedBlocksAreUsedAgain) {
    createAt(dBase4);
    for (const std::size_t size : {1016, 5, 5}) AddMemo(std::string(size, 'x'));
    EXPECT_EQ(WriteBlobField(1, "", BlobText::Binary), 0);
    EXPECT_EQ(memoFile().substr(512, 8), number(5) + number(2));
    EXPECT_EQ(ActiveMemos(), 1);
    EXPECT_EQ(WriteBlobField(0, std::string(900, 'y'), BlobText::Binary), 1);
    EXPECT_EQ(ActiveMemos(), 0.5);
}

TEST_F(Memos, ADamagedFreeListNeverHangsNorHandsOutALiveMemo) {
    // Blocks 1 and 2 hold a memo whose second half looks like a free run; 3 is free; 4 and 5 are live.
    const std::string first = std::string(504, 'a') + number(9) + number(1) + "rest";
    const std::tuple<const char*, std::uint32_t, std::string> cases[] = {
        {"a loop", 3, number(3) + number(0)},
        {"a run too long", 3, number(9) + number(2)},
        {"a run beyond the file", 3, number(9) + number(0xFFFFFFFF)},
        {"a head on a live memo", 4, ""},
        {"a head inside a live memo", 2, ""},
        {"a link into a live memo", 3, number(2) + number(0)},
        {"a link to the header", 3, number(0) + number(0)},
    };
    for (const auto& [damage, head, node] : cases) {
        for (const std::size_t size : {10, 600}) {
            createAt(dBase4);
            for (const std::string& text : {first, "free"s, "live"s, "doomed"s}) AddMemo(text);
            patch("t.dbt", 0, number(head));
            patch("t.dbt", 3 * 512, node);
            if (size == 10) DeleteBlob(5);
            const std::string added(size, 'n');
            const std::int32_t block = WriteBlobField(0, added, BlobText::Binary);
            EXPECT_EQ((Row{memoAt(1), memoAt(4), memoAt(block)}), (Row{first, "live", added})) << damage;
        }
    }
}

TEST_F(Memos, FailuresNameTheMemo) {
    createAt(dBase4);
    EXPECT_FALSE(GetMemo(7));
    EXPECT_EQ(takeError(), "1003: t.dbt Record # 0 [GetMemo]");
    EXPECT_EQ(OpenBlob(7, BlobAccess::Read, 0), 0);
    EXPECT_EQ(takeError(), "1003: 7 t.dbt Record # 0 [CreateBlobDescriptor]");
    OpenMemo(path("t.dbf"));
    EXPECT_EQ(takeError(), "1007: t.dbt [USE]");

    NewBlob(false, 0, BlobAccess::Write);
    open(2, "t.dbf");
    EXPECT_EQ(AddMemo("locked out"), 0);
    EXPECT_EQ(takeError(), "1017: t.dbt [AddMemo()]");

    create("plain.dbf", {{"A", 'L'}});
    AddMemo("x");
    EXPECT_EQ(takeError(), "1019: plain.dbf No Memo Field [AddMemo]");
}

TEST_F(Memos, BlankAndZeroPaddedNumbersAreUnderstood) {
    create("t.dbf", {{"NOTE", 'M'}}, {{"memo"}, {""}, {""}});
    Poke("0000000001", 1, 1);
    Poke("0000000000", 1, 2);
    ASSERT_TRUE(Pack());
    EXPECT_EQ(rows(), (Rows{{"memo"}, {""}, {""}}));
}

}  // namespace
}  // namespace dbengine
