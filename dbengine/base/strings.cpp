#include "dbengine/base/strings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dbengine/base/numbers.h"
#include "platform/os/code_page.h"

namespace dbengine {
namespace {

struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

constexpr CaseTables cases = [] {
    CaseTables tables;
    for (std::size_t c = 0; c < 256; ++c) tables.upper[c] = tables.lower[c] = static_cast<unsigned char>(c);
    const auto pair = [&](unsigned char capital, unsigned char small) {
        tables.upper[small] = capital;
        tables.lower[capital] = small;
    };
    for (unsigned char c = 'A'; c <= 'Z'; ++c) pair(c, c + 0x20);
    for (unsigned char c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) pair(c, c + 0x20);  // D7h and F7h are the signs for times and divide
    }
    pair(0x8A, 0x9A);
    pair(0x8C, 0x9C);
    pair(0x8E, 0x9E);
    pair(0x9F, 0xFF);
    return tables;
}();

/// The code pages agree on ASCII, which is nearly all that a scan meets, and this is much faster than converting.
bool isAscii(std::span<const char> text) {
    std::uint64_t bits = 0;
    for (; text.size() >= sizeof bits; text = text.subspan(sizeof bits)) {
        std::uint64_t word;
        std::memcpy(&word, text.data(), sizeof word);
        bits |= word;
    }
    for (const char c : text) bits |= static_cast<unsigned char>(c);
    return (bits & 0x8080808080808080) == 0;
}

bool isLetter(char c) { return UpCaseChar(c) != LoCaseChar(c) || c == '\xDF' || c == '\x83'; }

bool continuesWord(char c) { return isLetter(c) || isDigit(c) || c == '\\' || c == '_'; }

std::vector<std::size_t> positionsOf(std::string_view part, std::string_view text) {
    std::vector<std::size_t> positions;
    if (part.empty()) return positions;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        positions.push_back(at);
    }
    return positions;
}

}  // namespace

char UpCaseChar(char c) { return static_cast<char>(cases.upper[static_cast<unsigned char>(c)]); }

char LoCaseChar(char c) { return static_cast<char>(cases.lower[static_cast<unsigned char>(c)]); }

std::string UpperStr(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), UpCaseChar);
    return upper;
}

bool IsAlphaStr(std::string_view text) { return !text.empty() && isLetter(text.front()); }

std::string asciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = asciiUpper(c);
    return upper;
}

std::string firstCharacters(std::string_view text, std::size_t count) {
    const auto startsOneTooMany = [&](char c) { return (c & 0xC0) != 0x80 && count-- == 0; };
    return {text.begin(), std::ranges::find_if(text, startsOneTooMany)};
}

void ansiToOem(std::span<char> text) {
    if (!isAscii(text)) os::ansiToOem(text);
}

void oemToAnsi(std::span<char> text) {
    if (!isAscii(text)) os::oemToAnsi(text);
}

std::string AnsiToOemStr(std::string_view text) {
    std::string converted(text);
    ansiToOem(converted);
    return converted;
}

std::string OemToAnsiStr(std::string_view text) {
    std::string converted(text);
    oemToAnsi(converted);
    return converted;
}

int Occurs(std::string_view part, std::string_view text) { return static_cast<int>(positionsOf(part, text).size()); }

int PosN(int n, std::string_view part, std::string_view text) {
    const std::vector<std::size_t> positions = positionsOf(part, text);
    const std::ptrdiff_t index = n < 0 ? std::ssize(positions) + n : n - 1;
    if (index < 0 || index >= std::ssize(positions)) return 0;
    return static_cast<int>(positions[static_cast<std::size_t>(index)]) + 1;
}

int PosNoCase(std::string_view part, std::string_view text) {
    const auto found = std::ranges::search(text, part, {}, UpCaseChar, UpCaseChar);
    return found.empty() ? 0 : static_cast<int>(found.begin() - text.begin()) + 1;
}

std::string Replicate(char c, int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), c); }

std::string PadRight(std::string_view text, int width) {
    return std::string(text) + Spaces(width - static_cast<int>(text.size()));
}

std::string PadLeft(std::string_view text, int width) {
    return Spaces(width - static_cast<int>(text.size())).append(text);
}

bool RemoveWord(std::string_view keyword, std::string& text) {
    bool removed = false;
    if (!keyword.empty()) text = UpperStr(text);
    for (std::size_t at = 0; !keyword.empty() && (at = text.find(keyword, at)) != std::string::npos;) {
        const std::size_t end = at + keyword.size();
        if (end < text.size() && continuesWord(text[end])) {
            at = end;
        } else {
            text.erase(at, keyword.size());
            removed = true;
        }
    }
    text = AllTrim(text);
    return removed;
}

bool removeLastWord(std::string_view keyword, std::string& text) {
    const std::string_view trimmed = trimRight(text);
    if (!asciiUpper(trimmed).ends_with(keyword)) return false;
    text = RTrim(trimmed.substr(0, trimmed.size() - keyword.size()));
    return true;
}

}  // namespace dbengine
