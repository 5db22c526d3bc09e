#include "mappack/formats/text_encoding.h"

#include <algorithm>
#include <map>

namespace mappack {

namespace {

bool isAscii(std::string_view bytes) {
    unsigned char all = 0;
    for (const char byte : bytes) all |= static_cast<unsigned char>(byte);
    return all < 0x80;
}

}  // namespace

TextEncoding TextEncoding::ofCodePage(int codePage) { return {os::encodingOfCodePage(codePage).value_or("")}; }

TextEncoding TextEncoding::ofCpgText(const QString& text) {
    return {os::encodingOfCpg(text.toStdString()).value_or("")};
}

TextEncoding TextEncoding::ofLanguageDriver(unsigned char driver) {
    // 57h means "the ANSI code page of whichever machine", so it declares nothing.
    static const std::map<int, int> kCodePages = {
        {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x13, 932},  {0x1B, 437},  {0x26, 866},  {0x4D, 936},
        {0x4E, 949},  {0x4F, 950},  {0x50, 874},  {0x58, 1252}, {0x59, 1252}, {0x64, 852},  {0x65, 866},
        {0x66, 865},  {0x78, 950},  {0x79, 949},  {0x7A, 936},  {0x7B, 932},  {0x7C, 874},  {0x7D, 1255},
        {0x7E, 1256}, {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257},
    };
    const auto found = kCodePages.find(driver);
    return found == kCodePages.end() ? TextEncoding() : ofCodePage(found->second);
}

TextCodec::TextCodec(const TextEncoding& encoding) : name_(encoding.name) {}

os::CodePage& TextCodec::converter() {
    if (!converter_) converter_.emplace(name_.empty() ? "CP1252" : name_);
    return *converter_;
}

std::string_view TextCodec::decode(std::string_view bytes) {
    if (isAscii(bytes)) return bytes;
    const bool maybeUtf8 = name_.empty() || name_ == "UTF-8";
    if (maybeUtf8 && QByteArrayView(bytes.data(), std::ssize(bytes)).isValidUtf8()) return bytes;
    return result_ = converter().toUtf8(bytes);
}

std::optional<std::string_view> TextCodec::encode(std::string_view utf8) {
    if (name_ == "UTF-8" || isAscii(utf8)) return utf8;
    std::optional<std::string> bytes = converter().fromUtf8(utf8);
    // Without a name, bytes that are UTF-8 as well would be read back as other letters.
    if (bytes && name_.empty() && QByteArrayView(bytes->data(), std::ssize(*bytes)).isValidUtf8()) bytes.reset();
    if (!bytes) return std::nullopt;
    return result_ = *std::move(bytes);
}

}  // namespace mappack
