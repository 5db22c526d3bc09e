#include "qrngis/settings/deployment.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include "common/utilities.h"
#include "platform/os/ini_file.h"
#include "platform/secrets/protected_value.h"
#include "platform/ui/text.h"

namespace qrngis {
namespace {

constexpr std::pair<const char*, const char*> secretKeys[] = {
    {"AccountServer", "Password"},          {"Geocoding", "Key"},
    {"GenerativeLanguage", "ApiKey"},       {"GenerativeLanguage", "AccessToken"},
    {"GenerativeLanguage", "GeocodingKey"},
};

/// A file of one user's installation that holds a secret is theirs alone. One that several users share keeps who may
/// read it: a protected value is the user's own anyway, and the rest is the installation's.
os::Readers readersOf(const os::IniFile& ini, const os::Path& file) {
    const bool secret =
        std::ranges::any_of(secretKeys, [&](const auto& key) { return !ini.get(key.first, key.second).empty(); });
    return secret && !os::isSharedFolder(file.parent_path()) ? os::Readers::OwnerOnly : os::Readers::Unchanged;
}

/// Other users of the installation still get their map.
os::IniFile readOrWarn(const os::Path& file) try {
    return os::IniFile::load(file);
} catch (const os::FileError& error) {
    ui::ShowWarning(error.what() + QString("\rQRNGIS goes on without its servers and keys."));
    return {};
}

/// An installation that the user may not change keeps its secrets as its administrator wrote them.
void protectClearSecrets(os::IniFile ini, const os::Path& file) try {
    bool changed = false;
    for (const auto& [section, key] : secretKeys) {
        const QString value = QString::fromStdString(ini.get(section, key));
        if (value.isEmpty() || secrets::isProtected(value)) continue;
        ini.set(section, key, secrets::protect(value).toStdString());
        changed = true;
    }
    if (changed) ini.save(file, readersOf(ini, file));
} catch (const os::FileError&) {
    // An installation folder that can't be written keeps its file as it is; the values read are the same.
}

/// The first start makes the store; in a program folder that the user can't write, it has to be elsewhere.
os::Path accountStoreIn(const os::Path& programFolder, const QString& catalog) {
    const os::Path installed = programFolder / ui::toPath(catalog);
    if (ui::toPath(catalog).is_absolute() || os::findFile(installed) ||
        !common::IsFolderReadOnly(installed.parent_path()))
        return installed;
    return userSettingsFolder() / installed.filename();
}

/// None when it is empty.
int portOf(const QString& text) {
    bool number = false;
    const int port = text.toInt(&number);
    if (text.isEmpty()) return 0;
    return number && port > 0 && port < 65536 ? port : sql::Server::noNumber;
}

sql::Dialect dialectOf(const QString& provider) {
    if (provider.compare("SQLite", Qt::CaseInsensitive) == 0) return sql::Dialect::SQLite;
    return provider.compare("PostgreSQL", Qt::CaseInsensitive) == 0 ? sql::Dialect::PostgreSQL
                                                                    : sql::Dialect::SqlServer;
}

}  // namespace

os::Path userSettingsFolder() {
    const os::Path folder = os::homeFolder() / "qrngis";
    std::error_code ignored;  // the test for a read-only folder reports it
    create_directories(folder, ignored);
    return folder;
}

Deployment Deployment::load(const os::Path& programFolder) {
    const os::Path file = programFolder / "deployment.ini";
    const os::IniFile ini = readOrWarn(file);
    protectClearSecrets(ini, file);
    const auto text = [&](const char* section, const char* key, const char* fallback = "") {
        return QString::fromStdString(ini.get(section, key, fallback));
    };
    QStringList unreadable;
    const auto secret = [&](const char* section, const char* key) {
        const std::optional<QString> value = secrets::reveal(text(section, key));
        if (!value) unreadable << QString("%1 in [%2]").arg(key, section);
        return value.value_or("");
    };
    // Once every value has been read.
    const auto tellUnreadable = qScopeGuard([&] {
        if (unreadable.isEmpty()) return;
        ui::ShowWarning(
            QString(
                "%1 of %2 can't be read: it was protected with another user's key, or its key is lost. Type it "
                "into deployment.ini again in the clear, as %3=..., and start QRNGIS again. Until then QRNGIS works "
                "without it.")
                .arg(unreadable.join(", "), ui::toText(file), unreadable[0].section(' ', 0, 0)));
    });

    sql::Server server{.dialect = dialectOf(text("AccountServer", "Provider", "SQLOLEDB.1")),
                       .host = text("AccountServer", "Host"),
                       .port = portOf(text("AccountServer", "Port", "1433")),
                       .instance = text("AccountServer", "Instance", "SQLEXPRESS"),
                       .catalog = text("AccountServer", "Catalog", "QRN"),
                       .user = text("AccountServer", "User"),
                       .password = secret("AccountServer", "Password")};
    if (server.dialect == sql::Dialect::SQLite)
        server.catalog = ui::toText(accountStoreIn(programFolder, server.catalog));

    return {.file = file,
            .accountServer = server,
            .staff = text("AccountServer", "Staff").split(QRegularExpression(R"(\s*[,;]\s*)"), Qt::SkipEmptyParts),
            .geocodingBaseUrl = text("Geocoding", "BaseUrl", "https://maps.googleapis.com"),
            .geocodingKey = secret("Geocoding", "Key"),
            .generativeBaseUrl = text("GenerativeLanguage", "BaseUrl", "https://generativelanguage.googleapis.com"),
            .generativeApiKey = secret("GenerativeLanguage", "ApiKey"),
            .generativeAccessToken = secret("GenerativeLanguage", "AccessToken"),
            .generativeGeocodingKey = secret("GenerativeLanguage", "GeocodingKey"),
            .generativeDocumentationUrl = text("GenerativeLanguage", "DocumentationUrl"),
            .publisherSite = text("Web", "PublisherSite"),
            .accountSite = text("Web", "AccountSite"),
            .homePage = text("Web", "HomePage")};
}

CipherNumbers Deployment::cipherNumbers(os::IniFile& settings) {
    constexpr const char* section = "StoredPassword";
    constexpr const char* keys[] = {"Start", "Multiplier", "Addend"};
    const auto numbersIn = [&](const os::IniFile& ini) -> std::optional<CipherNumbers> {
        std::array<int, 3> numbers{};
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if ((numbers[i] = ini.getInt(section, keys[i], -1)) < 0) return std::nullopt;
        return CipherNumbers{quint16(numbers[0]), quint16(numbers[1]), quint16(numbers[2])};
    };
    if (const auto own = numbersIn(settings)) return *own;
    os::IniFile installation;
    bool shared = true;
    try {
        installation = os::IniFile::load(file);
        if (const auto numbers = numbersIn(installation)) return *numbers;
    } catch (const os::FileError&) {
        shared = false;  // an installation that the user may not read
    }

    for (const char* key : keys)
        if (installation.getInt(section, key, -1) < 0)
            installation.setInt(section, key, QRandomGenerator::system()->bounded(0x10000) | 1);
    // Another's file would become this user's.
    if (shared && os::keepsOwner(file)) {
        try {
            installation.save(file, readersOf(installation, file));
            return *numbersIn(installation);
        } catch (const os::FileError&) {
            // An installation that the user may not change.
        }
    }
    // The numbers go with the password that they protect.
    for (const char* key : keys) settings.setInt(section, key, installation.getInt(section, key, 0));
    return *numbersIn(settings);
}

}  // namespace qrngis
