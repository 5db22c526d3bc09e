#include "dbengine/base/text_codec.h"

#include <filesystem>
#include <map>
#include <stdexcept>

#include "dbengine/base/strings.h"
#include "platform/os/file.h"
#include "platform/os/path.h"

namespace dbengine {
namespace {

constexpr int ansiCodePage = 1252;
constexpr int oemCodePage = 437;
/// A code-page file holds a word or two; anything longer is no such file.
constexpr std::uintmax_t longestCpg = 64;

/// What a ".cpg" says, read as the map program reads it.
std::optional<DeclaredEncoding> ofCpgText(std::string_view text) {
    const std::optional<std::string> name = os::encodingOfCpg(text);
    if (!name) return std::nullopt;
    if (*name == "CP" + std::to_string(ansiCodePage)) return DeclaredEncoding{};
    if (*name == "CP" + std::to_string(oemCodePage)) return DeclaredEncoding{.oem = true};
    return DeclaredEncoding{.memory = *name};
}

std::u16string utf16Of(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).u16string();
}

}  // namespace

std::optional<DeclaredEncoding> declaredEncoding(const std::string& tablePath) {
    const std::optional<os::Path> cpg = os::findFile(os::companion(tablePath, ".cpg"));
    std::error_code error;
    if (!cpg || std::filesystem::file_size(*cpg, error) > longestCpg || error) return std::nullopt;
    std::string text;
    try {
        text = os::readFile(*cpg);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return ofCpgText(text);
}

void copyDeclaredEncoding(const std::string& fromTable, const std::string& toTable) {
    const std::optional<os::Path> original = os::findFile(os::companion(fromTable, ".cpg"));
    const os::Path copy = os::companion(toTable, ".cpg");
    if (original) {
        os::writeFile(copy, os::readFile(*original));
    } else if (os::findFile(copy)) {
        std::filesystem::remove(copy);
    }
}

TextCodec::TextCodec(std::string memory) : memory_(std::move(memory)) {
    if (!memory_.empty()) converter_ = std::make_unique<os::CodePage>(memory_);
}

TextCodec& TextCodec::of(const std::string& memory) {
    static std::map<std::string, TextCodec, std::less<>> codecs;
    auto found = codecs.find(memory);
    if (found == codecs.end()) found = codecs.try_emplace(memory, memory).first;
    return found->second;
}

std::string TextCodec::toUtf8(std::string_view stored) {
    return converter_ ? converter_->toUtf8(stored) : os::ansiToUtf8(stored);
}

std::optional<std::string> TextCodec::fromUtf8(std::string_view text) {
    if (!converter_) return os::utf16ToAnsi(utf16Of(text));
    if (memory_ == "UTF-8") return std::string(text);
    return converter_->fromUtf8(text);
}

std::optional<std::string> recoded(std::string_view text, const std::string& from, const std::string& to) {
    if (from == to) return std::string(text);
    return TextCodec::of(to).fromUtf8(TextCodec::of(from).toUtf8(text));
}

std::string_view fitted(std::string_view text, std::size_t width, const std::string& memory) {
    if (text.size() <= width) return text;
    std::size_t end = width;
    if (memory == "UTF-8")
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace dbengine
