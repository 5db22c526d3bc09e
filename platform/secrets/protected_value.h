#pragma once

#include <QString>
#include <optional>

// Secrets in settings files are encrypted (AES-256-GCM) with a key of the user's own. That key is held by the desktop's
// keyring or, where there is none, in a file of the configuration folder that only the user can read.

namespace secrets {

/// One line of text to store in place of `secret`. An empty secret stays empty. Throws when no key can be had.
QString protect(const QString& secret);

bool isProtected(const QString& stored);

/// The secret behind `stored`; a value that is not protected is returned as it is. Nothing when it is damaged or was
/// protected for another user.
std::optional<QString> reveal(const QString& stored);

}  // namespace secrets
