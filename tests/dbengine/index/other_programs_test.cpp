#include <bit>
#include <chrono>
#include <random>
#include <sstream>

#include "dbengine/base/strings.h"
#include "dbengine/expression/bcd.h"

#include "tests/dbengine/index/indexed_table.h"
#include "tests/support/processes.h"

namespace dbengine {
namespace {

using OtherPrograms = IndexedTable;

Records numbersIn(const std::string& line) {
    std::istringstream text(line);
    return {std::istream_iterator<std::int32_t>(text), {}};
}

std::string hexOf(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string hex;
    for (const auto byte : bytes) {
        hex += digits[static_cast<unsigned char>(byte) >> 4];
        hex += digits[static_cast<unsigned char>(byte) & 15];
    }
    return hex;
}

/// The key of the current record in a tag of `OtherPrograms`, worked out from the stored values.
std::string expectedKey(const std::string& tag) {
    const Record& record = currentArea()->UserRec;
    if (tag == "NUMBER") {
        const Bcd key = RealToBcd(std::stod(std::string(trim(record.stored(2)))), 2);
        return hexOf({reinterpret_cast<const char*>(&key), sizeof key});
    }
    if (tag == "DATE") {
        const std::string stored(record.stored(3));
        const std::chrono::year_month_day date{std::chrono::year(std::stoi(stored.substr(0, 4))),
                                               std::chrono::month(std::stoul(stored.substr(4, 2))),
                                               std::chrono::day(std::stoul(stored.substr(6, 2)))};
        const double julianDay = std::chrono::sys_days(date).time_since_epoch().count() + 2440588;
        return hexOf({reinterpret_cast<const char*>(&julianDay), sizeof julianDay});
    }
    return hexOf(std::string(record.stored(1)) + std::string(tag == "DOWN" ? 0 : 90, ' '));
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
        for (const TTagInfo& tag : tags) {
            const std::string script = R"($i = XBase::Index->new(shift, tag => shift); $i->prepare_select;
                                          while (($key, $record) = $i->fetch) { print unpack("H*", $key), " $record\n" })";
            std::istringstream lines(test::outputOf({"perl", "-MXBase::Index", "-e", script, mdx_, tag.name}));
            Records records;
            for (std::string key; lines >> key && lines >> records.emplace_back();) {
                Go(records.back());
                ASSERT_EQ(key, expectedKey(tag.name)) << tag.name << " " << records.back();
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
