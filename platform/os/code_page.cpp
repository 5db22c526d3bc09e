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
