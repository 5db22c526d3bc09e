#pragma once

#include <QString>

#include "platform/os/code_page.h"

namespace mappack {

/// The encoding of a table's text.
struct TextEncoding {
    /// As iconv knows it. Empty: UTF-8 where the text is valid as that, and code page 1252 where it is not.
    std::string name;

    static TextEncoding utf8() { return {"UTF-8"}; }
    /// Each of these gives the empty name for what it does not know.
    static TextEncoding ofCodePage(int codePage);
    /// From the content of a ".cpg" file: "UTF-8", "932", "ANSI 1251", "88591" ...
    static TextEncoding ofCpgText(const QString& text);
    /// From byte 29 of a dBASE header.
    static TextEncoding ofLanguageDriver(unsigned char driver);

    std::string cpgText() const { return name.starts_with("CP") ? name.substr(2) : name; }

    friend bool operator==(const TextEncoding&, const TextEncoding&) = default;
};

/// Converts between an encoding and UTF-8, on one thread. A result is valid until the next call and while the argument
/// is.
class TextCodec {
public:
    explicit TextCodec(const TextEncoding& encoding);

    /// Gives back the argument itself if that is UTF-8 already. Bytes that are no character become U+FFFD.
    std::string_view decode(std::string_view bytes);
    /// Nothing if the encoding cannot hold the text. The empty encoding holds what it reads back as it was: ASCII, and
    /// text whose code page 1252 bytes are not UTF-8 too.
    std::optional<std::string_view> encode(std::string_view utf8);

private:
    os::CodePage& converter();

    std::string name_;
    std::optional<os::CodePage> converter_;
    std::string result_;
};

}  // namespace mappack
