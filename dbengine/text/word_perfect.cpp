#include "dbengine/text/word_perfect.h"

#include <cstdint>

namespace dbengine {
namespace {

using namespace std::string_view_literals;

struct Extended {
    std::uint8_t set;
    std::uint8_t character;
};

/// For the bytes 80h to FEh.
constexpr Extended extended[] = {
    {1, 38},  {1, 71}, {1, 41}, {1, 29}, {1, 31}, {1, 33}, {1, 35}, {1, 39}, {1, 43}, {1, 45}, {1, 47}, {1, 53},
    {1, 51},  {1, 55}, {1, 30}, {1, 34}, {1, 40}, {1, 37}, {1, 36}, {1, 61}, {1, 63}, {1, 65}, {1, 69}, {1, 73},
    {1, 139}, {1, 62}, {1, 70}, {4, 19}, {4, 11}, {4, 12}, {4, 13}, {4, 14}, {1, 27}, {1, 49}, {1, 59}, {1, 67},
    {1, 57},  {1, 56}, {4, 15}, {4, 16}, {4, 8},  {5, 16}, {6, 20}, {4, 17}, {4, 18}, {4, 7},  {4, 9},  {4, 10},
    {3, 0},   {3, 1},  {3, 2},  {3, 9},  {3, 16}, {3, 40}, {3, 44}, {3, 35}, {3, 31}, {3, 27}, {3, 20}, {3, 22},
    {3, 23},  {3, 36}, {3, 32}, {3, 11}, {3, 13}, {3, 17}, {3, 15}, {3, 14}, {3, 8},  {3, 18}, {3, 38}, {3, 42},
    {3, 24},  {3, 21}, {3, 28}, {3, 26}, {3, 25}, {3, 19}, {3, 29}, {3, 45}, {3, 41}, {3, 43}, {3, 39}, {3, 37},
    {3, 33},  {3, 30}, {3, 34}, {3, 46}, {3, 47}, {3, 12}, {3, 10}, {3, 3},  {3, 7},  {3, 4},  {3, 6},  {3, 5},
    {8, 1},   {1, 23}, {8, 6},  {8, 33}, {8, 36}, {8, 37}, {8, 25}, {8, 41}, {8, 44}, {8, 16}, {8, 50}, {8, 9},
    {6, 19},  {8, 45}, {8, 11}, {6, 16}, {6, 14}, {6, 1},  {6, 3},  {6, 2},  {7, 0},  {7, 1},  {6, 8},  {6, 13},
    {6, 36},  {6, 31}, {6, 32}, {7, 4},  {4, 21}, {4, 20}, {4, 2},
};

}  // namespace

std::string wordPerfectText(std::string_view text) {
    std::string converted;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80 || byte == 0xFF) {
            converted += byte == 0xFF ? ' ' : c;
        } else {
            const Extended& code = extended[byte - 0x80];
            converted += {'\xC0', static_cast<char>(code.set), static_cast<char>(code.character), '\xC0'};
        }
    }
    return converted;
}

std::string wordPerfectHeader(std::span<const TDbfFieldDesc> fields) {
    std::string header("\xFFWPC\x1A\0\0\0\x01\x0A\0\x01\0\0\0\0\xFB\xFF\0\0\0\0\0\0\0\0"sv);
    header += "\xDE\x62\x04\0\x04\0\x62\xDE"sv;
    for (const TDbfFieldDesc& field : fields) header += field.name + '~';
    return header.append("~\xDE\x34\x06\0\0\0\x06\0\x34\xDE\x0C"sv);
}

}  // namespace dbengine
