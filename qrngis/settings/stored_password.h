#pragma once

#include "qrngis/settings/deployment.h"

// The form in which the settings file holds the sign-in password. Other installations rely on it.

namespace qrngis {

QString EncodeStoredPassword(const QString& password, CipherNumbers numbers);
QString DecodeStoredPassword(const QString& stored, CipherNumbers numbers);

/// Six bits to a character, lowest bits first, with no filling: not Base64, although the characters are the same.
QString packSixBits(std::string_view bytes);

}  // namespace qrngis
