#pragma once

#include <QStringList>
#include <optional>

#include "platform/os/ini_file.h"
#include "platform/sql/connection.h"
#include "platform/ui/dialogs.h"

namespace qrngis {

/// The three numbers of the cipher under which a sign-in password is stored.
struct CipherNumbers {
    quint16 start = 0;
    quint16 multiplier = 0;
    quint16 addend = 0;
};

/// The user's own folder for settings, made where it is missing. What a program folder that the user can't write
/// would hold for the user goes there.
os::Path userSettingsFolder();

/// What belongs to an installation: "deployment.ini" in the program folder.
struct Deployment {
    /// Secrets found in the clear are written back protected, where the file can be written. One that can't be read
    /// counts as empty, after a warning. An account store that is yet to be made in a program folder that can't be
    /// written is made in the user's folder instead.
    static Deployment load(const os::Path& programFolder);

    /// The numbers that `settings` holds, else those of the installation. When neither has them, new ones are drawn
    /// and stored in the installation's file, or in `settings` when that can't be written.
    CipherNumbers cipherNumbers(os::IniFile& settings);

    os::Path file;

    /// With the dialect SQLite, `catalog` is the absolute path of the database file.
    sql::Server accountServer;
    QStringList staff;

    QString geocodingBaseUrl;
    QString geocodingKey;

    QString generativeBaseUrl;
    QString generativeApiKey;
    QString generativeAccessToken;
    QString generativeGeocodingKey;
    QString generativeDocumentationUrl;

    QString publisherSite;
    QString accountSite;
    QString homePage;
};

using ui::openSitePage;

}  // namespace qrngis
