#include "qrngis/settings/stored_password.h"

#include "platform/os/code_page.h"

namespace qrngis {
namespace {

constexpr QStringView alphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

enum class Direction { Encipher, Decipher };

std::string withKeyStream(std::string bytes, CipherNumbers numbers, Direction direction) {
    quint16 state = numbers.start;
    for (char& byte : bytes) {
        const quint8 in = quint8(byte), out = in ^ quint8(state >> 8);
        state = quint16((quint32(direction == Direction::Encipher ? out : in) + state) * numbers.multiplier +
                        numbers.addend);
        byte = char(out);
    }
    return bytes;
}

std::string unpackSixBits(const QString& text) {
    std::string bytes;
    unsigned bits = 0, count = 0;
    for (const QChar c : text) {
        bits |= unsigned(std::max<qsizetype>(alphabet.indexOf(c), 0)) << count;
        for (count += 6; count >= 8; count -= 8, bits >>= 8) bytes += char(bits);
    }
    return bytes;
}

}  // namespace

QString packSixBits(std::string_view bytes) {
    QString text;
    unsigned bits = 0, count = 0;
    for (const quint8 byte : bytes) {
        bits |= unsigned(byte) << count;
        for (count += 8; count >= 6; count -= 6, bits >>= 6) text += alphabet[bits & 63];
    }
    return count > 0 ? text + alphabet[bits] : text;
}

QString EncodeStoredPassword(const QString& password, CipherNumbers numbers) {
    return packSixBits(withKeyStream(os::utf16ToAnsi(password.toStdU16String()), numbers, Direction::Encipher));
}

QString DecodeStoredPassword(const QString& stored, CipherNumbers numbers) {
    return QString::fromStdU16String(
        os::ansiToUtf16(withKeyStream(unpackSixBits(stored), numbers, Direction::Decipher)));
}

}  // namespace qrngis
