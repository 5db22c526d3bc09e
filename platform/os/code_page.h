#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace os {

/// Between ANSI (1252) and OEM (437), in place. Each is a permutation of the 256 bytes and undoes the other, so text in
/// any other encoding survives the round trip.
void oemToAnsi(std::span<char> bytes);
void ansiToOem(std::span<char> bytes);

/// Every byte has its character, so the round trip from ANSI loses nothing.
std::u16string ansiToUtf16(std::string_view ansi);
std::string ansiToUtf8(std::string_view ansi);
/// A character that ANSI lacks becomes "?".
std::string utf16ToAnsi(std::u16string_view text);

/// Whether iconv knows the encoding `name`.
bool isKnownEncoding(const std::string& name);
/// The encoding for Windows code page `number`, as iconv names it ("CP932"; 65001 is "UTF-8"); none when iconv doesn't
/// know it.
std::optional<std::string> encodingOfCodePage(int number);
/// The encoding that the text of a ".cpg" file names, as iconv names it: "UTF-8", "1252", "ANSI 1251", "OEM 437",
/// "CP932", "8859-1", "SJIS" or a name of iconv's own. None for what names no encoding that iconv knows.
std::optional<std::string> encodingOfCpg(std::string_view text);

/// Converts between UTF-8 and another encoding. One object serves one thread.
class CodePage {
public:
    /// `name` as iconv knows it: "CP932", "UTF-16LE". Throws std::runtime_error for an unknown one.
    explicit CodePage(const std::string& name);

    /// A byte that is no character becomes U+FFFD.
    std::string toUtf8(std::string_view bytes);
    /// Nothing when the encoding can't hold the text.
    std::optional<std::string> fromUtf8(std::string_view text);

private:
    using Converter = std::unique_ptr<void, int (*)(void*)>;
    Converter decoder_, encoder_;
};

}  // namespace os
