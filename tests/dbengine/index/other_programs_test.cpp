#include <bit>
#include <random>
#include <sstream>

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

}  // namespace
}  // namespace dbengine
