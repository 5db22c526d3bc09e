#include "dbengine/expression/text_functions.h"

#include <algorithm>

#include "dbengine/base/numbers.h"
#include "dbengine/base/strings.h"

namespace dbengine {
namespace {

constexpr std::size_t soundexLength = 4;
constexpr std::size_t soundexScanLimit = 100;

std::size_t limited(std::int64_t count, std::size_t limit = ValueText::maxLength) {
    return static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(limit)));
}

/// 0 for a character that is no letter.
char soundexDigit(char character) {
    constexpr std::string_view digitsFromA = "01230120022455012623010202";
    character = asciiUpper(character);
    return character >= 'A' && character <= 'Z' ? digitsFromA[static_cast<std::size_t>(character - 'A')] : '\0';
}

}  // namespace

std::size_t positionOf(std::string_view part, std::string_view text) { return part.empty() ? 0 : text.find(part) + 1; }

void keepLeft(ValueText& text, std::int64_t count) { text.borrow(text.view().substr(0, limited(count))); }

void keepRight(ValueText& text, std::int64_t count) {
    const std::string_view whole = text.view();
    text.borrow(whole.substr(whole.size() - limited(count, whole.size())));
}

void keepSubstring(ValueText& text, std::int64_t start, std::int64_t count) {
    text.borrow(text.view().substr(limited(start - 1, text.view().size()), limited(count)));
}

void dropLeadingBlanks(ValueText& text) {
    const std::string_view whole = text.view();
    text.borrow(whole.substr(std::min(whole.find_first_not_of(' '), whole.size())));
}

void dropTrailingBlanks(ValueText& text) { text.borrow(text.view().substr(0, text.view().find_last_not_of(' ') + 1)); }

void repeatText(ValueText& text, std::int64_t times) {
    ValueText unit;
    unit.assign(text.view());
    text.borrow({});
    for (std::size_t left = limited(times); left > 0; --left) text.append(unit.view());
}

void stuffText(ValueText& text, std::int64_t start, std::int64_t count, std::string_view replacement) {
    const std::string_view whole = text.view();
    const std::size_t kept = limited(start - 1, whole.size());
    const std::size_t deleted = start < 1 ? 0 : limited(count, whole.size() - kept);
    ValueText tail;
    tail.assign(whole.substr(kept + deleted));
    text.borrow(whole.substr(0, kept));
    text.append(replacement);
    text.append(tail.view());
}

void appendBeforeBlanks(ValueText& text, std::string_view tail) {
    const std::size_t length = text.view().size();
    dropTrailingBlanks(text);
    const std::size_t blanks = length - text.view().size();
    text.append(tail);
    text.append(blanks, ' ');
}

void writeNumber(ValueText& text, double number, std::int64_t width, std::int64_t decimals) {
    const std::string_view digits = fixedDecimal(number, static_cast<int>(limited(decimals)));
    const std::size_t room = limited(width);
    text.borrow({});
    if (digits.empty() || digits.size() > room) return text.append(room, '*');
    text.append(room - digits.size(), ' ');
    text.append(digits);
}

std::string Soundex(std::string_view text) {
    std::string code(text.substr(0, 1));
    if (!code.empty()) {
        code.front() = asciiUpper(code.front());
        char last = soundexDigit(code.front());
        for (const char character : text.substr(1, soundexScanLimit - 1)) {
            const char digit = soundexDigit(character);
            if (digit == '\0' || digit == last) continue;
            if (digit != '0' && code.size() < soundexLength) code += digit;
            last = digit;
        }
    }
    code.resize(soundexLength, '0');
    return code;
}

}  // namespace dbengine
