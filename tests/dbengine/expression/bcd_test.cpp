#include "dbengine/expression/bcd.h"

#include <gmock/gmock.h>

#include <bit>

namespace dbengine {
namespace {

using Bytes = std::array<std::uint8_t, sizeof(Bcd)>;

TEST(Bcd, PacksNumbersByteForByte) {
    const struct {
        double number;
        int decimals;
        Bytes bytes;
    } cases[] = {
        {123, 0, {55, 41, 0x12, 0x30}},
        {0, 0, {52, 1}},
        {-0.001, 2, {52, 1}},
        {-1.5, 1, {53, 137, 0x15}},
        {1.5, 2, {53, 13, 0x15}},
        {1, 2, {53, 41, 0x10}},
        {0.005, 3, {50, 5, 0x50}},
        {2.675, 2, {53, 13, 0x26, 0x80}},
        {123456789012, 0, {64, 49, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12}},
    };
    for (const auto& [number, decimals, bytes] : cases)
        EXPECT_EQ(std::bit_cast<Bytes>(RealToBcd(number, decimals)), bytes) << number;
}

TEST(Bcd, OrdersByValueWhateverTheSpelling) {
    const std::vector<std::vector<std::string>> ascending = {{"-100"},
                                                             {"-5.01"},
                                                             {"-5", "- 05.0"},
                                                             {"-0.5", "-.50"},
                                                             {"-0.05"},
                                                             {"0", "-0.00", "", "x"},
                                                             {"0.005"},
                                                             {"0.5"},
                                                             {"1.5", " +1.50", "1.5.7", "1.5kg"},
                                                             {"5"},
                                                             {"12345678901234567890"},
                                                             {"12345678901234567891"}};
    for (std::size_t i = 0; i < ascending.size(); ++i)
        for (std::size_t j = 0; j < ascending.size(); ++j)
            for (const std::string& a : ascending[i])
                for (const std::string& b : ascending[j])
                    EXPECT_EQ(CompareBcd(StrToBcd(a, 2), StrToBcd(b, 0)) <=> 0, i <=> j) << a << " and " << b;
}

}  // namespace
}  // namespace dbengine
