#include "dbengine/base/bytes.h"
#include "dbengine/index/index_state.h"
#include "dbengine/index/tag_header.h"
#include "tests/dbengine/index/indexed_table.h"

namespace dbengine {
namespace {

using namespace std::string_literals;

class IndexLayout : public IndexedTable {
protected:
    std::uint32_t numberAt(std::size_t offset) const { return load32(&mdxBytes()[offset]); }
    std::size_t tagHeaderAt() const { return numberAt(544) * blockSize; }

    /// The first tag, whose key is `wideName`, with each leaf as its count and the keys of inner nodes between them.
    std::string shape() const { return shapeOf(mdxBytes(), numberAt(tagHeaderAt())); }

    static std::string shapeOf(const std::string& file, std::uint32_t block) {
        const char* node = &file[block * blockSize];
        const auto entry = [&](std::uint32_t i) { return node + 8 + i * 104; };
        const std::uint32_t count = load32(node);
        if (load32(entry(count)) == 0) return std::to_string(count);
        std::string text = "(";
        for (std::uint32_t i = 0; i < count; ++i)
            text += shapeOf(file, load32(entry(i))) + " <" + std::string(entry(i) + 4, 3) + "> ";
        return text + shapeOf(file, load32(entry(count))) + ")";
    }

    static void drop(int first, int last) {
        for (int recNo = first; recNo <= last; ++recNo) {
            Go(recNo);
            DeleteRec();
        }
    }
};

TEST_F(IndexLayout, IsExactToTheByte) {
    append({"Bo", 1});
    append({"Al", 2});
    ASSERT_TRUE(MakeIndex(Tags{{"Name", "name", "amount > 0", true, true}}, ""));

    std::string expected(4096, '\0');
    const auto put = [&](std::size_t offset, const std::string& bytes) {
        expected.replace(offset, bytes.size(), bytes);
    };
    const std::string date{static_cast<char>(today().year - 1900), static_cast<char>(today().month),
                           static_cast<char>(today().day)};
    put(0, "\2" + date + "PEOPLE");
    put(20, "\2\0\0\4\1\x30\x20\0\1\0\0\0\x08"s);
    put(44, date);
    put(512 + 17, "\1");
    put(544, "\6\0\0\0NAME"s);
    put(544 + 19, "\2C");
    put(2048, "\2");
    put(2048 + 8, "\1\0\0\0Bo        \0\0\2\0\0\0Al        "s);
    put(3072, "\4\0\0\0\0\0\0\0\x58"s + "C\0\0\x0A\0\x3F\0\0\0\x10\0\0\0\0\1name"s);
    put(3072 + 245, "\1\1");
    put(3072 + 762, "amount > 0");
    EXPECT_EQ(mdxBytes(), expected);
}

TEST_F(IndexLayout, LinksTagNamesIntoATreeAndReplacesATagOfTheSameName) {
    index({{"M", "NAME"}, {"x", "NAME"}, {"D", "BORN"}, {"G", "AMOUNT"}, {"X", "AMOUNT"}});
    std::string links;
    for (std::size_t tag = 1; tag <= 4; ++tag) {
        links += TagName(static_cast<int>(tag));
        for (const char link : mdxBytes().substr(512 + 32 * tag + 16, 3)) links += std::to_string(link);
        links += mdxBytes().substr(512 + 32 * tag + 20, 1) + " ";
    }
    EXPECT_EQ(links, "M240C G301N D002D X001N ");
    EXPECT_EQ(MdxTagCount(), 4);
}

TEST_F(IndexLayout, ABuildFillsEveryNodeAndSkipsLevelsWithoutKeys) {
    const std::pair<int, std::string> cases[] = {
        {0, "0"},
        {9, "9"},
        {10, "(9 <008> 1)"},
        {91, "((9 <008> 9 <017> 9 <026> 9 <035> 9 <044> 9 <053> 9 <062> 9 <071> 9 <080> 9) <089> 1)"}};
    for (const auto& [count, expected] : cases) {
        while (RecCount() < count) append({std::to_string(1000 + RecCount()).substr(1)});
        index({{"T", wideName}});
        EXPECT_EQ(shape(), expected);
    }
}

TEST_F(IndexLayout, NodesSplitAndEmptiedOnesLeaveTheTree) {
    index({{"T", wideName, ".NOT. DELETED()"}});
    EXPECT_EQ(mdxBytes()[tagHeaderAt() + 246], 0);
    appendNumbered(15);
    EXPECT_EQ(shape(), "(5 <004> 5 <009> 5)");
    EXPECT_EQ(mdxBytes()[tagHeaderAt() + 246], 1);
    EXPECT_EQ(numberAt(32), mdxBytes().size() / blockSize);

    drop(5, 5);
    EXPECT_EQ(shape(), "(4 <003> 5 <009> 5)");
    drop(11, 15);
    EXPECT_EQ(shape(), "(4 <003> 5)");
    drop(1, 4);
    EXPECT_EQ(shape(), "5");
    drop(6, 10);
    EXPECT_EQ(shape(), "0");
    EXPECT_EQ(mdxBytes()[tagHeaderAt() + 246], 0);
}

TEST_F(IndexLayout, ANewKeyComesBeforeEqualOnesAndAnUnchangedKeyWritesNothing) {
    appendNames({"A", "A"});
    index({{"T", "NAME"}});
    append({"A"});
    EXPECT_EQ(walk(), (Records{3, 1, 2}));
    const std::string before = mdxBytes();
    Go(2);
    replace({"A", 7});
    EXPECT_EQ(mdxBytes(), before);
}

TEST_F(IndexLayout, ABuildThroughTheTemporaryFileGivesTheSameBytes) {
    for (int i = 0; i < 700; ++i)
        append({"name" + std::to_string(i * 7919 % 311), i * 31 % 97 - 48.5, dateOfJulianDay(2440000 + i * 13 % 50)});
    const Tags tags = {{"C", wideName}, {"N", "AMOUNT", "", true}, {"D", "BORN"}, {"U", "NAME", "", true, true}};
    ASSERT_TRUE(MakeIndex(tags, ""));
    const std::string inMemory = mdxBytes();
    for (const std::size_t memory : {1, 3000}) {
        indexState.sortMemory = memory;
        ASSERT_TRUE(MakeIndex(tags, ""));
        EXPECT_TRUE(mdxBytes() == inMemory) << memory;
    }
}

TEST(StoredExpressions, AreNormalisedWithoutChangingTheirMeaning) {
    const std::pair<std::string, std::string> cases[] = {
        {" upper( last )\t+ ' a b' ", "UPPER(LAST)+\" a b\""},
        {"age > 20 .and.  .not. deleted()", "AGE>20 .AND. .NOT. DELETED()"},
        {"'say \"a\"' + \"it's\"", "'say \"a\"'+\"it's\""}};
    for (const auto& [stored, held] : cases) EXPECT_EQ(normalisedExpression(stored), held);
}

}  // namespace
}  // namespace dbengine
