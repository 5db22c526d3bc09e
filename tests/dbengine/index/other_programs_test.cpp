#include <bit>
#include <filesystem>
#include <random>
#include <sstream>

#include "dbengine/base/bytes.h"
#include "dbengine/table/create.h"
#include "tests/dbengine/index/indexed_table.h"
#include "tests/support/processes.h"

namespace dbengine {
namespace {

using OtherPrograms = IndexedTable;

Records numbersIn(const std::string& line) {
    std::istringstream text(line);
    return {std::istream_iterator<std::int32_t>(text), {}};
}

TEST_F(OtherPrograms, PerlWalksOurTagsInOurOrderAndReadsTheirKeys) {
    static_assert(std::endian::native == std::endian::little);
    const Tags tags = {{"TEXT", wideName},
                       {"NUMBER", "AMOUNT"},
                       {"DATE", "BORN"},
                       {"DOWN", "NAME", "", true},
                       {"ONCE", wideName, "", false, true},
                       {"SOME", wideName, "AMOUNT > 0"}};
    std::mt19937 random(3);
    const auto someone = [&] {
        return Person{std::to_string(random() % 700), random() % 2000 / 4.0 - 250,
                      dateOfJulianDay(2420000 + random() % 40000)};
    };
    const auto compare = [&] {
        const auto entries = perlTagEntries(mdx_, tags);
        for (const TTagInfo& tag : tags) {
            Records records;
            for (const auto& [key, recNo] : entries.at(tag.name)) {
                Go(records.emplace_back(recNo));
                ASSERT_EQ(key, expectedKey(tag.name)) << tag.name << " " << recNo;
            }
            EXPECT_EQ(records, walk(tag.name)) << tag.name;
        }
    };

    while (RecCount() < 901) append(someone());
    index(tags);
    compare();

    Set_Order_To(0);
    for (int i = 0; i < 1500; ++i) {
        append(someone());
        Go(1 + random() % RecCount());
        replace(someone());
    }
    compare();
}

TEST_F(OtherPrograms, AnIndexWrittenByFreePascalIsSearchedAndKeptUp) {
    CloseAllAreas();
    test::outputOf({"fpc", "-FE" + folder_.path().string(),
                    test::sourceFolder() / "tests/dbengine/index/write_indexed_table.pas"});
    std::istringstream orders(test::outputOf({folder_ / "write_indexed_table", table_}));
    open(1, true);

    const std::pair<std::string, int> tagsAndFields[] = {{"NAME", 1}, {"AMOUNT", 2}, {"DOWN", 1}};
    for (const auto& [tag, field] : tagsAndFields) {
        std::string order;
        std::getline(orders, order);
        ASSERT_EQ(walk(tag), numbersIn(order)) << tag;
        ASSERT_EQ(numbersIn(order).size(), 3000u);
        for (std::int32_t recNo = 1; recNo <= 3000; ++recNo) {
            ASSERT_EQ(errorOf([&] { Go(recNo); }), 0) << LastErrorText();
            ASSERT_TRUE(FindExactKey(FieldToStr(field))) << tag;
            ASSERT_EQ(RecNo(), recNo) << tag;
        }
    }

    for (std::int32_t recNo = 1; recNo <= 3000; ++recNo) {
        Go(recNo);
        ASSERT_EQ(errorOf([&] { replace({std::to_string(10000 + recNo), recNo / 2.0}); }), 0);
    }
    const Records natural = walk("");
    for (const char* tag : {"NAME", "AMOUNT"}) EXPECT_EQ(walk(tag), natural) << tag;
}

/// Another program rewrites a table without its index, as a map program saves a shapefile's table: every amount is
/// set to 100 less itself, the last record is gone, and the header's production-index flag is cleared.
TEST_F(IndexedTable, AProductionIndexThatItsTableDisownsIsBuiltAgainBeforeUse) {
    const Tags tags = {{"BYNAME", "NAME"}, {"BYVAL", "AMOUNT"}};
    for (const bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        CloseAllAreas();
        std::filesystem::remove(mdx_);
        CreateDBF(table_, std::vector<TDbfFieldDesc>{{"NAME", 'C', 10}, {"AMOUNT", 'N', 9, 2}, {"BORN", 'D'}});
        open(1, true);
        appendNumbered(8);
        index(tags);
        CloseAllAreas();
        std::string bytes = os::readFile(table_);
        EXPECT_EQ(bytes[28], 1) << "a production index is claimed by the table";
        const std::size_t header = load16(&bytes[8]);
        const std::size_t length = load16(&bytes[10]);
        for (std::size_t i = 0; i < 8; ++i) {
            char amount[10];
            std::snprintf(amount, sizeof amount, "%9.2f", 100.0 - static_cast<double>(i));
            bytes.replace(header + i * length + 11, 9, amount);
        }
        bytes.resize(header + 7 * length);
        bytes += '\x1A';
        store32(&bytes[4], 7);
        bytes[28] = 0;
        os::writeFile(table_, bytes);

        open(1, exclusive);
        ASSERT_TRUE(IndexActive());
        EXPECT_EQ(walk("BYVAL"), (Records{7, 6, 5, 4, 3, 2, 1}));
        EXPECT_EQ(walk("BYNAME"), (Records{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(errorState.DbfError, 0) << LastErrorText();
        Go(3);
        replace({"002", 5});
        EXPECT_EQ(errorState.DbfError, 0) << LastErrorText();
        CloseAllAreas();
        EXPECT_EQ(os::readFile(table_)[28], 1);
        const auto entries = perlTagEntries(mdx_, tags);
        std::vector<std::int32_t> byValue;
        for (const auto& [key, recNo] : entries.at("BYVAL")) byValue.push_back(recNo);
        EXPECT_EQ(byValue, (Records{3, 7, 6, 5, 4, 2, 1}));
        EXPECT_EQ(entries.at("BYNAME").size(), 7u);
    }
}

}  // namespace
}  // namespace dbengine
