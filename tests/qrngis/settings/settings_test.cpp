#include "qrngis/settings/settings.h"

#include "common/utilities.h"
#include "platform/ui/text.h"

#include <gmock/gmock.h>

#include "tests/support/faults.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"

namespace qrngis {
namespace {

using std::filesystem::perms;
using testing::HasSubstr;
using testing::Not;

/// While it lives, the folder's files can be read, and nothing in it can be created, changed or removed.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const os::Path& folder) {
        os::setFaultInjector([folder](os::FileCall call, const os::Path& path) {
            const bool creates = call == os::FileCall::Open && !exists(path);
            const bool reads = call == os::FileCall::Open || call == os::FileCall::Read;
            return path.parent_path() == folder && (creates || !reads) ? EACCES : 0;
        });
    }
    ~ReadOnlyFolder() { os::setFaultInjector({}); }
};

struct SettingsTest : testing::Test {
    test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    const os::Path file = folder / "qrngis.ini";
};

TEST_F(SettingsTest, AMissingFileAndAMissingKeyHaveDifferentDefaults) {
    Settings first(folder.path());
    EXPECT_FALSE(first.LoadMainSettings());
    EXPECT_EQ(first.environment.gisproject, "qrngis_base.gis");
    EXPECT_EQ(first.environment.CURR_VIEWEXTENT.xmin, 0);
    EXPECT_EQ(first.environment.CURR_FIELDMAPTIP, "GEOID");

    os::writeFile(file, "[MainForm]\nwidth=wide\nHEIGHT=321\n");
    Settings second(folder.path());
    const MainSettings main = second.LoadMainSettings().value();
    EXPECT_EQ(std::pair(main.width, main.height), std::pair(650, 321));
    EXPECT_EQ(second.environment.gisproject, "blocksa_qrn_lite.gis");
    EXPECT_EQ(second.environment.CURR_FIELDMAPTIP, "GEOID");
    EXPECT_EQ(second.environment.CURR_VIEWEXTENT, homeExtent);
}

TEST_F(SettingsTest, ADeploymentFileThatCannotBeReadDoesNotStopTheStart) {
    os::createFolders(folder / "deployment.ini");
    const Settings settings(folder.path());
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(settings.deployment.accountServer.host.isEmpty());
}

TEST_F(SettingsTest, KeysAreStoredProtectedAndForeignLinesStay) {
    os::writeFile(file, "[Settings]\nCurrentLayer=states\nGoogleAPIKey=SECRET1\n");
    os::writeFile(folder / "deployment.ini", "[AccountServer]\nPassword=SECRET2\nStaff=ann, bob@example.org\n");
    Settings settings(folder.path());
    settings.options.zoomIn = "2";
    ASSERT_TRUE(settings.SaveOptionSettings());
    for (const os::Path& stored : {file, folder / "deployment.ini"}) {
        EXPECT_THAT(os::readFile(stored), Not(HasSubstr("SECRET")));
        EXPECT_EQ(status(stored).permissions(), perms(0600));
    }

    Settings again(folder.path());
    again.LoadMainSettings();
    EXPECT_EQ(again.options.googleApiKey, "SECRET1");
    EXPECT_EQ(again.options.zoomIn, "2");
    EXPECT_EQ(again.environment.CURR_LAYERNAME, "states");
    EXPECT_EQ(again.deployment.accountServer.password, "SECRET2");
    EXPECT_EQ(again.deployment.staff, (QStringList{"ann", "bob@example.org"}));
}

TEST_F(SettingsTest, TheFileMovesToTheUsersFolderAndBack) {
    Settings settings(folder.path());
    settings.SaveGeoSelectSettings({.radius = "7"});
    for (const int directory : {1, 0}) {
        settings.options.settingIniFileDirectory = directory;
        ASSERT_TRUE(settings.SaveOptionSettings());
        settings.SaveProfileSettings({.left = 10 + directory});

        const Settings next(folder.path());
        EXPECT_EQ(next.SettingsFilePath(), directory ? os::homeFolder() / "qrngis/qrngis.ini" : file);
        EXPECT_EQ(next.LoadGeoSelectSettings().radius, "7");
        EXPECT_EQ(next.LoadProfileSettings()->left, 10 + directory);
    }
}

TEST_F(SettingsTest, AReadOnlyFolderIsReportedAndNothingIsWritten) {
    Settings settings(folder.path());
    const test::FileFault readOnly(1, test::FileFault::FromThenOn, {os::FileCall::Open}, EROFS);
    EXPECT_FALSE(settings.SaveMainSettings({}));
    EXPECT_FALSE(settings.LoadProfileSettings());
    const QString name = folder.path().c_str();
    EXPECT_THAT(dialogs.messages, testing::ElementsAre("failed save settings.(folder is read only)\r\r" + name,
                                                       "failed settings.(folder is read only)\r\r" + name + "/"));
    EXPECT_TRUE(is_empty(folder.path()));
}

TEST_F(SettingsTest, AStoredPasswordComesBackWholeInAnyScript) {
    // The form that stored files hold for passwords that code page 1252 can write.
    os::writeFile(folder / "deployment.ini", "[StoredPassword]\nStart=4660\nMultiplier=65245\nAddend=43981\n");
    os::writeFile(file, "[Settings]\nloginuserid=ann\nloginpassword=BVN3MuOQz/eOZiG\n");
    Settings stored(folder.path());
    stored.LoadSavedLogin();
    EXPECT_EQ(stored.environment.login_password, "Secret pä€ÿ");
    ASSERT_TRUE(stored.SaveLogin());
    EXPECT_EQ(os::IniFile::load(file).get("Settings", "loginpassword"), "BVN3MuOQz/eOZiG");

    for (const QString password : {"пароль", "密码 pä€", "😀"}) {
        Settings settings(folder.path());
        settings.environment.login_password = password;
        ASSERT_TRUE(settings.SaveLogin());
        EXPECT_THAT(os::readFile(file), Not(HasSubstr(password.toStdString())));
        Settings next(folder.path());
        next.LoadSavedLogin();
        EXPECT_EQ(next.environment.login_password, password);
    }
}

TEST_F(SettingsTest, AReadOnlyProgramFolderLeavesTheUsersFilesToTheUsersFolder) {
    os::writeFile(folder / "deployment.ini", "[AccountServer]\nProvider=SQLite\nCatalog=accounts.sqlite\n");
    os::writeFile(file, "[Settings]\nSettingIniFileDirectory=1\n");
    const auto installed = test::snapshot(folder.path());
    {
        const ReadOnlyFolder readOnly(folder.path());
        Settings settings(folder.path());
        const os::Path store = ui::toPath(settings.deployment.accountServer.catalog);
        EXPECT_EQ(store, os::homeFolder() / "qrngis/accounts.sqlite");
        EXPECT_FALSE(common::IsFolderReadOnly(store.parent_path()));

        settings.environment.login_userid = "ann";
        settings.environment.login_password = "Secret";
        EXPECT_TRUE(settings.SaveLogin());
        Settings next(folder.path());
        next.LoadSavedLogin();
        EXPECT_EQ(next.environment.login_password, "Secret");
    }
    EXPECT_THAT(dialogs.messages, testing::IsEmpty());
    EXPECT_EQ(test::snapshot(folder.path()), installed);

    // A deployment file that only the administrator may read leaves the numbers to the user's settings as well.
    os::removeFile(os::homeFolder() / "qrngis/qrngis.ini");
    os::setFaultInjector(
        [](os::FileCall, const os::Path& path) { return path.filename() == "deployment.ini" ? EACCES : 0; });
    {
        Settings settings(folder.path());
        settings.environment.login_password = "Other";
        EXPECT_TRUE(settings.SaveLogin());
        Settings next(folder.path());
        next.LoadSavedLogin();
        EXPECT_EQ(next.environment.login_password, "Other");
        dialogs.takeMessages();
    }
    os::setFaultInjector({});
    EXPECT_EQ(test::snapshot(folder.path()), installed);

    // Numbers that the installation gains later don't hide those that a user's password was stored under.
    os::writeFile(folder / "deployment.ini", "[StoredPassword]\nStart=1\nMultiplier=3\nAddend=5\n");
    Settings settings(folder.path());
    settings.LoadSavedLogin();
    EXPECT_EQ(settings.environment.login_password, "Other");
}

}  // namespace
}  // namespace qrngis
