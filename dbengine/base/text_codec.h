#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/code_page.h"

// The encoding that a code-page file (".cpg") beside a table declares for its text. A table without one keeps its text
// in ANSI in memory, translated from and to OEM in the file unless it is opened as an ANSI table.

namespace dbengine {

/// What a table's ".cpg" says.
struct DeclaredEncoding {
    /// The bytes in memory are those of the file: "UTF-8", or a code page as iconv names it ("CP1251"). Empty for ANSI.
    std::string memory;
    /// The file holds OEM text, which memory holds as ANSI.
    bool oem = false;
};

/// Reads the ".cpg" beside `tablePath`. None without one, or when it names an encoding that the engine doesn't know.
std::optional<DeclaredEncoding> declaredEncoding(const std::string& tablePath);

/// Gives the table `toTable` the code-page file of `fromTable`, or takes its own away when that has none, so that a
/// copy reads as its original. Throws `std::system_error`.
void copyDeclaredEncoding(const std::string& fromTable, const std::string& toTable);

/// Turns field values and typed text between the stored bytes and UTF-8. One object serves one thread.
class TextCodec {
public:
    /// `memory` as in `DeclaredEncoding`; empty for ANSI, where every byte has its character.
    explicit TextCodec(std::string memory = {});

    /// The codec of a table's memory form, made once.
    static TextCodec& of(const std::string& memory);

    bool ansi() const { return memory_.empty(); }
    const std::string& memory() const { return memory_; }

    /// A byte that is no character becomes U+FFFD.
    std::string toUtf8(std::string_view stored);
    /// In ANSI a missing character becomes "?", as it always has; in any other encoding the text is refused.
    std::optional<std::string> fromUtf8(std::string_view text);

private:
    std::string memory_;
    std::unique_ptr<os::CodePage> converter_;
};

/// `text`, held in memory as a table whose `DeclaredEncoding::memory` is `from` holds it, as one whose memory is `to`
/// does. None where `to` lacks one of its characters.
std::optional<std::string> recoded(std::string_view text, const std::string& from, const std::string& to);

/// The first bytes of `text` that fill at most `width`, never ending inside a character where `memory` is UTF-8.
std::string_view fitted(std::string_view text, std::size_t width, const std::string& memory);

}  // namespace dbengine
