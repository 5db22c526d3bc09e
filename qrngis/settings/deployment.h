#pragma once

#include <QStringList>
#include <optional>

#include "platform/sql/connection.h"
#include "platform/ui/dialogs.h"

namespace qrngis {

/// The three numbers of the cipher under which a sign-in password is stored.
struct CipherNumbers {
    quint16 start = 0;
    quint16 multiplier = 0;
    quint16 addend = 0;
};

/// What belongs to an installation: "deployment.ini" in the program folder.
struct Deployment {
    /// Secrets found in the clear are written back protected, where the file can be written. One that can't be read
    /// counts as empty, after a warning.
    static Deployment load(const os::Path& programFolder);

    /// The stored numbers; when there are none, new ones are drawn and stored. Throws when they can't be stored.
    CipherNumbers cipherNumbers();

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
