#pragma once

#include "platform/os/ini_file.h"
#include "qrngis/settings/deployment.h"
#include "qrngis/settings/environment.h"
#include "qrngis/settings/options.h"

namespace qrngis {

// The initial values of these three are those of a key that the settings file lacks.

struct MainSettings {
    int panelLeftBarWidth = 180;
    int panelQueryGridHeight = 0;  ///< 0 while the query panel is closed.
    int groupBoxLegendHeight = 170;
    int HeightQueryPanel = 150;  ///< The height that the query panel opens with.
    int height = 500;
    int width = 650;
    QString queryLimitCount = "10000";
};

struct GeoSelectSettings {
    int left = 0;
    int top = 0;
    int width = 460;
    int unit = 0;
    int unit2 = 0;
    QString radius = "1.0";
};

struct ProfileSettings {
    int left = 0;
    int top = 0;
    int width = 600;
    int height = 480;
    bool moveFormToRightUp = true;
};

/// The settings in memory, and the file "qrngis.ini" that keeps them. A file that can't be read counts as empty. The
/// routines that save tell the user when the folder is read-only, and return false; other failures throw.
class Settings {
public:
    /// Reads "deployment.ini" and the options.
    explicit Settings(const os::Path& programFolder);

    T_environment environment;
    Options options;
    Deployment deployment;

    const os::Path& programFolder() const { return programFolder_; }
    os::Path SettingsFilePath() const;
    /// The start project; empty when there is no such file.
    os::Path MainProjectPath() const;

    /// Also fills `environment`. Nothing when there is no settings file yet.
    std::optional<MainSettings> LoadMainSettings();
    bool SaveMainSettings(const MainSettings& main);

    void LoadOptionSettings();
    /// When the place of the settings file was changed, the file moves there with all that it holds.
    bool SaveOptionSettings();
    /// Puts "reset.ini" in place of the settings file, and loads the options from it.
    bool resetDefaults();

    /// Between the file and `environment`. In an installation that several users share, each keeps their own sign-in
    /// in their own folder.
    void LoadSavedLogin();
    bool SaveLogin();

    GeoSelectSettings LoadGeoSelectSettings() const;
    bool SaveGeoSelectSettings(const GeoSelectSettings& geoSelect);

    /// Nothing, after a message, when the folder is read-only.
    std::optional<ProfileSettings> LoadProfileSettings() const;
    bool SaveProfileSettings(const ProfileSettings& profile);

private:
    os::Path settingsFileIn(int directory) const;
    os::Path loginFilePath() const;
    os::IniFile read() const;
    bool write(const std::function<void(os::IniFile&)>& change) const;
    bool write(const os::Path& file, const std::function<void(os::IniFile&)>& change) const;

    os::Path programFolder_;
};

}  // namespace qrngis
