#include "qrngis/settings/settings.h"

#include "common/utilities.h"
#include "platform/secrets/protected_value.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"
#include "qrngis/settings/stored_password.h"

namespace qrngis {
namespace {

/// A key's value that is stored protected.
struct Secret {
    QString& text;
};

// Each list of keys below is walked by one of these two, so reading and writing can't drift apart.

struct Reader {
    const os::IniFile& ini;
    const char* section;

    void operator()(const char* key, int& value) const { value = ini.getInt(section, key, value); }
    void operator()(const char* key, bool& value) const { value = ini.getBool(section, key, value); }
    void operator()(const char* key, double& value) const { value = ini.getDouble(section, key, value); }
    void operator()(const char* key, QString& value) const {
        value = QString::fromStdString(ini.get(section, key, value.toStdString()));
    }
    void operator()(const char* key, Secret secret) const {
        secret.text = secrets::reveal(QString::fromStdString(ini.get(section, key))).value_or("");
    }
};

struct Writer {
    os::IniFile& ini;
    const char* section;

    void operator()(const char* key, int value) const { ini.setInt(section, key, value); }
    void operator()(const char* key, bool value) const { ini.setBool(section, key, value); }
    void operator()(const char* key, double value) const { ini.setDouble(section, key, value); }
    void operator()(const char* key, const QString& value) const { ini.set(section, key, value.toStdString()); }
    void operator()(const char* key, Secret secret) const {
        // An empty box may only mean that the keyring was locked when the key was to be read.
        const bool unreadable = !secrets::reveal(QString::fromStdString(ini.get(section, key)));
        if (!secret.text.isEmpty() || !unreadable) (*this)(key, secrets::protect(secret.text));
    }
};

void mainKeys(const auto& key, auto& main, auto& extent) {
    key("PanelLeftBarWidth", main.panelLeftBarWidth);
    key("PanelQueryGridHeight", main.panelQueryGridHeight);
    key("GroupBoxLegendHeight", main.groupBoxLegendHeight);
    key("PanelQueryHeight", main.HeightQueryPanel);
    key("Height", main.height);
    key("Width", main.width);
    key("VisibleExtentXmin", extent.xmin);
    key("VisibleExtentYmin", extent.ymin);
    key("VisibleExtentXmax", extent.xmax);
    key("VisibleExtentYmax", extent.ymax);
    key("QueryLimitCount", main.queryLimitCount);
}

void optionKeys(const auto& key, Options& options, T_environment& environment) {
    key("GUISCALE", environment.guisale_val);
    key("key", Secret{options.key});
    key("datafolder", options.dataFolder);
    key("gisproject", options.gisProject);
    key("geocodesfile", options.geocodesFile);
    key("zoominvalue", options.zoomIn);
    key("zoomoutvalue", options.zoomOut);
    key("SelectionColor", options.selectionColor);
    key("SelectionLineWidth", options.selectionLineWidth);
    key("SelectionTransparency", options.selectionTransparency);
    key("markersizestr", options.markerSize);
    key("GoogleAPIKey", Secret{options.googleApiKey});
    key("display_maptip", options.displayMapTip);
    key("FieldName_maptip", environment.CURR_FIELDMAPTIP);
    key("ConnectionShapeType", options.connectionShapeType);
    key("FieldTitleIndex", options.fieldTitleIndex);
    key("SettingIniFileDirectory", options.settingIniFileDirectory);
    key("RampStartColor", options.rampStartColor);
    key("RampMiddleColor", options.rampMiddleColor);
    key("RampEndColor", options.rampEndColor);
}

void geoSelectKeys(const auto& key, auto& geoSelect) {
    key("Left", geoSelect.left);
    key("Top", geoSelect.top);
    key("Width", geoSelect.width);
    key("unit", geoSelect.unit);
    key("unit2", geoSelect.unit2);
    key("Radius", geoSelect.radius);
}

void profileKeys(const auto& key, auto& profile) {
    key("Left", profile.left);
    key("Top", profile.top);
    key("Width", profile.width);
    key("Height", profile.height);
    key("MoveFormtoRightUp", profile.moveFormToRightUp);
}

bool isWritable(const os::Path& file) {
    if (!common::IsFolderReadOnly(file.parent_path())) return true;
    ui::ShowMessage("failed save settings.(folder is read only)\r\r" + ui::toText(file.parent_path()));
    return false;
}

/// A file of the user's own that holds a secret is theirs alone. One that several users share keeps who may read it:
/// what is secret in it is protected for the user who wrote it, and no sign-in is kept there.
void store(const os::IniFile& ini, const os::Path& file) {
    const auto holds = [&](const char* key) { return !ini.get("Settings", key).empty(); };
    const bool secret = holds("key") || holds("GoogleAPIKey") || holds("loginpassword");
    ini.save(file, secret && !os::isSharedFolder(file.parent_path()) ? os::Readers::OwnerOnly : os::Readers::Unchanged);
}

}  // namespace

Settings::Settings(const os::Path& programFolder)
    : deployment(Deployment::load(programFolder)), programFolder_(programFolder) {
    environment.SettingIniFileDirectory = read().getInt("Settings", "SettingIniFileDirectory", 0);
    LoadOptionSettings();
    environment.FieldTitle = options.fieldTitleIndex;
    environment.markersizestr = options.markerSize;
}

os::Path Settings::settingsFileIn(int directory) const {
    return (directory == 0 ? programFolder_ : userSettingsFolder()) / "qrngis.ini";
}

os::Path Settings::SettingsFilePath() const { return settingsFileIn(environment.SettingIniFileDirectory); }

os::Path Settings::MainProjectPath() const {
    const auto path =
        os::findFile(programFolder_ / ui::toPath(environment.dataFolder) / ui::toPath(environment.gisproject));
    return path && is_regular_file(*path) ? *path : os::Path();
}

os::IniFile Settings::read() const try { return os::IniFile::load(SettingsFilePath()); } catch (const os::FileError&) {
    return {};
}

os::Path Settings::loginFilePath() const {
    const os::Path file = SettingsFilePath();
    return os::isSharedFolder(file.parent_path()) ? userSettingsFolder() / "qrngis.ini" : file;
}

bool Settings::write(const std::function<void(os::IniFile&)>& change) const {
    return write(SettingsFilePath(), change);
}

bool Settings::write(const os::Path& file, const std::function<void(os::IniFile&)>& change) const {
    if (!isWritable(file)) return false;
    auto ini = os::IniFile::load(file);
    change(ini);
    store(ini, file);
    return true;
}

std::optional<MainSettings> Settings::LoadMainSettings() {
    constexpr const char* mapTipField = "GEOID";
    if (!os::findFile(SettingsFilePath())) {
        environment.CURR_FIELDMAPTIP = mapTipField;
        environment.dataFolder = "data\\base";
        environment.gisproject = "qrngis_base.gis";
        return std::nullopt;
    }
    const os::IniFile ini = read();
    MainSettings main;
    environment.CURR_VIEWEXTENT = homeExtent;
    mainKeys(Reader{ini, "MainForm"}, main, environment.CURR_VIEWEXTENT);
    environment.dataFolder = options.dataFolder;
    environment.gisproject = options.gisProject;
    environment.CURR_FIELDMAPTIP = QString::fromStdString(ini.get("Settings", "FieldName_maptip", mapTipField));
    environment.CURR_LAYERNAME = QString::fromStdString(ini.get("Settings", "CurrentLayer"));
    return main;
}

bool Settings::SaveMainSettings(const MainSettings& main) {
    return write([&](os::IniFile& ini) { mainKeys(Writer{ini, "MainForm"}, main, environment.CURR_VIEWEXTENT); });
}

void Settings::LoadOptionSettings() {
    options = {};
    environment.guisale_val = 10;
    optionKeys(Reader{read(), "Settings"}, options, environment);
    options.settingIniFileDirectory = environment.SettingIniFileDirectory;
}

bool Settings::SaveOptionSettings() {
    const int directory = options.settingIniFileDirectory;
    const os::Path file = settingsFileIn(directory), signpost = settingsFileIn(0);
    const bool movesOut = directory != 0 && environment.SettingIniFileDirectory == 0;
    if (!isWritable(file) || (movesOut && !isWritable(signpost))) return false;

    auto ini = os::IniFile::load(SettingsFilePath());
    optionKeys(Writer{ini, "Settings"}, options, environment);
    store(ini, file);
    if (movesOut) store(ini, signpost);
    environment.SettingIniFileDirectory = directory;
    return true;
}

bool Settings::resetDefaults() {
    if (!isWritable(settingsFileIn(0))) return false;
    common::CopyFileByStream(settingsFileIn(0), programFolder_ / "reset.ini");
    environment.SettingIniFileDirectory = 0;
    LoadOptionSettings();
    return true;
}

void Settings::LoadSavedLogin() {
    os::IniFile ini;
    try {
        ini = os::IniFile::load(loginFilePath());
    } catch (const os::FileError&) {
    }
    const QString stored = QString::fromStdString(ini.get("Settings", "loginpassword"));
    environment.login_userid = QString::fromStdString(ini.getExact("Settings", "loginuserid"));
    environment.login_password = stored.isEmpty() ? "" : DecodeStoredPassword(stored, deployment.cipherNumbers(ini));
}

bool Settings::SaveLogin() {
    if (const os::Path shared = SettingsFilePath(); loginFilePath() != shared) try {
            // What an older program kept there for everyone.
            if (!read().get("Settings", "loginpassword").empty() && !common::IsFolderReadOnly(shared.parent_path())) {
                os::IniFile ini = os::IniFile::load(shared);
                for (const char* key : {"loginuserid", "loginpassword"}) ini.set("Settings", key, "");
                store(ini, shared);
            }
        } catch (const os::FileError&) {
        }
    return write(loginFilePath(), [&](os::IniFile& ini) {
        const QString& password = environment.login_password;
        // As typed, so that one refused is refused again.
        ini.setExact("Settings", "loginuserid", environment.login_userid.toStdString());
        ini.set("Settings", "loginpassword",
                password.isEmpty() ? "" : EncodeStoredPassword(password, deployment.cipherNumbers(ini)).toStdString());
    });
}

GeoSelectSettings Settings::LoadGeoSelectSettings() const {
    GeoSelectSettings geoSelect;
    geoSelectKeys(Reader{read(), "GeoSelect"}, geoSelect);
    return geoSelect;
}

bool Settings::SaveGeoSelectSettings(const GeoSelectSettings& geoSelect) {
    return write([&](os::IniFile& ini) { geoSelectKeys(Writer{ini, "GeoSelect"}, geoSelect); });
}

std::optional<ProfileSettings> Settings::LoadProfileSettings() const {
    if (const os::Path folder = SettingsFilePath().parent_path(); common::IsFolderReadOnly(folder)) {
        ui::ShowMessage("failed settings.(folder is read only)\r\r" + ui::toText(folder / ""));
        return std::nullopt;
    }
    ProfileSettings profile;
    profileKeys(Reader{read(), "ProfileSelect"}, profile);
    return profile;
}

bool Settings::SaveProfileSettings(const ProfileSettings& profile) {
    return write([&](os::IniFile& ini) { profileKeys(Writer{ini, "ProfileSelect"}, profile); });
}

}  // namespace qrngis
