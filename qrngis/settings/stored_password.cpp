#include "qrngis/settings/stored_password.h"

#include "platform/os/code_page.h"

namespace qrngis {
namespace {

constexpr QStringView alphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// Begins the stored form of a password that code page 1252 can't hold, whose bytes are then its UTF-8. Packed text
/// never holds it, so older forms read as they always did; an older program takes it for a wrong password.
constexpr QChar utf8Mark = u'*';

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
    const std::u16string text = password.toStdU16String();
    const std::string ansi = os::utf16ToAnsi(text);
    if (os::ansiToUtf16(ansi) == text) return packSixBits(withKeyStream(ansi, numbers, Direction::Encipher));
    return utf8Mark + packSixBits(withKeyStream(password.toStdString(), numbers, Direction::Encipher));
}

QString DecodeStoredPassword(const QString& stored, CipherNumbers numbers) {
    if (stored.startsWith(utf8Mark))
        return QString::fromStdString(withKeyStream(unpackSixBits(stored.mid(1)), numbers, Direction::Decipher));
    return QString::fromStdU16String(
        os::ansiToUtf16(withKeyStream(unpackSixBits(stored), numbers, Direction::Decipher)));
}

}  // namespace qrngis
