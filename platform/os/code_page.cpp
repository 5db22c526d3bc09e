#include "platform/os/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <numeric>
#include <stdexcept>

namespace os {
namespace {

// The characters of the bytes from 80h on. The five that 1252 leaves open stand for themselves.
constexpr std::u16string_view ansiUpperHalf =
    u"€\x81"
    u"‚ƒ„…†‡ˆ‰Š‹Œ\x8D"
    u"Ž\x8F"
    u"\x90"
    u"‘’“”•–—˜™š›œ\x9D"
    u"žŸ"
    u"\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
    u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"
    u"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ";
constexpr std::u16string_view oemUpperHalf =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    u"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(ansiUpperHalf.size() == 128 && oemUpperHalf.size() == 128);

struct Permutation {
    std::array<unsigned char, 256> toAnsi{}, toOem{};
};

/// Pairs the bytes that mean the same character, then the rest in their order.
constexpr Permutation permutation = [] {
    Permutation result;
    std::iota(result.toAnsi.begin(), result.toAnsi.end(), 0);
    size_t spare = 0;
    for (size_t oem = 0; oem < 128; ++oem) {
        size_t ansi = ansiUpperHalf.find(oemUpperHalf[oem]);
        if (ansi == ansiUpperHalf.npos) {
            while (oemUpperHalf.find(ansiUpperHalf[spare]) != oemUpperHalf.npos) ++spare;
            ansi = spare++;
        }
        result.toAnsi[128 + oem] = static_cast<unsigned char>(128 + ansi);
    }
    for (size_t oem = 0; oem < 256; ++oem) result.toOem[result.toAnsi[oem]] = static_cast<unsigned char>(oem);
    return result;
}();

void translate(std::span<char> bytes, const std::array<unsigned char, 256>& table) {
    for (char& c : bytes) c = char(table[static_cast<unsigned char>(c)]);
}

iconv_t openConverter(const std::string& to, const std::string& from) {
    iconv_t converter = iconv_open(to.c_str(), from.c_str());
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's own mark of failure
    if (converter == iconv_t(-1)) throw std::runtime_error("Cannot convert text from " + from + " to " + to + ".");
    return converter;
}

/// Converts from the front of `input` onto `output`, up to the first thing that can't be converted.
void convert(iconv_t converter, std::string_view& input, std::string& output) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const size_t start = output.size();
    size_t left = input.size(), room = 4 * left + 8;
    output.resize(start + room);
    char *from = const_cast<char*>(input.data()), *to = output.data() + start;
    if (left > 0) iconv(converter, &from, &left, &to, &room);
    iconv(converter, nullptr, nullptr, &to, &room);
    output.resize(output.size() - room);
    input.remove_prefix(input.size() - left);
}

}  // namespace

void oemToAnsi(std::span<char> bytes) { translate(bytes, permutation.toAnsi); }
void ansiToOem(std::span<char> bytes) { translate(bytes, permutation.toOem); }

std::u16string ansiToUtf16(std::string_view ansi) {
    std::u16string text;
    for (const unsigned char c : ansi) text += c < 128 ? char16_t(c) : ansiUpperHalf[c - 128];
    return text;
}

std::string ansiToUtf8(std::string_view ansi) { return std::filesystem::path(ansiToUtf16(ansi)).string(); }

std::string utf16ToAnsi(std::u16string_view text) {
    std::string ansi;
    for (const char16_t c : text) {
        const size_t upper = c < 128 ? 0 : ansiUpperHalf.find(c);
        ansi += c < 128 ? char(c) : upper == text.npos ? '?' : char(128 + upper);
    }
    return ansi;
}

namespace {

/// Takes `prefix` off `text`, and one "-", "_" or blank after it.
bool takePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    if (!text.empty() && (text[0] == '-' || text[0] == '_' || text[0] == ' ')) text.remove_prefix(1);
    return true;
}

std::optional<int> numberOf(std::string_view digits) {
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stoi(std::string(digits));
}

std::optional<std::string> ifKnown(std::string name) {
    return isKnownEncoding(name) ? std::optional(std::move(name)) : std::nullopt;
}

}  // namespace

bool isKnownEncoding(const std::string& name) {
    try {
        const CodePage trial(name);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::optional<std::string> encodingOfCodePage(int number) {
    if (number == 65001) return "UTF-8";
    return number > 0 ? ifKnown("CP" + std::to_string(number)) : std::nullopt;
}

std::optional<std::string> encodingOfCpg(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    text = first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(blanks) + 1 - first);
    std::string name(text);
    for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (name == "UTF-8" || name == "UTF8") return "UTF-8";
    if (name == "SJIS" || name == "SHIFT_JIS" || name == "SHIFT-JIS") return encodingOfCodePage(932);
    std::string_view rest = name;
    takePrefix(rest, "ISO");
    if (takePrefix(rest, "8859")) {
        if (const std::optional<int> part = numberOf(rest)) return ifKnown("ISO-8859-" + std::to_string(*part));
    }
    rest = name;
    for (const std::string_view prefix : {"ANSI", "OEM", "CP", "WINDOWS"}) {
        if (takePrefix(rest, prefix)) break;
    }
    if (const std::optional<int> codePage = numberOf(rest)) return encodingOfCodePage(*codePage);
    const bool plainName =
        !name.empty() && name.find_first_not_of("-_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos;
    return plainName ? ifKnown(name) : std::nullopt;
}

CodePage::CodePage(const std::string& name)
    : decoder_(openConverter("UTF-8", name), iconv_close), encoder_(openConverter(name, "UTF-8"), iconv_close) {}

std::string CodePage::toUtf8(std::string_view bytes) {
    std::string text;
    for (convert(decoder_.get(), bytes, text); !bytes.empty(); convert(decoder_.get(), bytes, text)) {
        text += "\uFFFD";
        bytes.remove_prefix(1);
    }
    return text;
}

std::optional<std::string> CodePage::fromUtf8(std::string_view text) {
    std::string bytes;
    std::string_view rest = text;
    convert(encoder_.get(), rest, bytes);
    // Some encodings put a similar character in place of one they lack, and report success.
    if (!rest.empty() || toUtf8(bytes) != text) return std::nullopt;
    return bytes;
}

}  // namespace os
