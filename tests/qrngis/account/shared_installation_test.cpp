#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "qrngis/account/account_server.h"
#include "qrngis/settings/settings.h"
#include "tests/support/folders.h"
#include "tests/support/processes.h"
#include "tests/support/qt/windows.h"

namespace qrngis {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Two users of one group, who share a program folder that the group may write, as an administrator sets one up.
class SharedInstallation : public testing::Test {
protected:
    static constexpr gid_t group = 64990;
    static constexpr uid_t ann = 64991, bob = 64992;

    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as two other users";
        for (const os::Path& path : {program.path(), reports.path()}) chown(path.c_str(), 0, group);
        chmod(program.path().c_str(), 02775);
        chmod(reports.path().c_str(), 0777);
        chmod(homes.path().c_str(), 0711);
        os::writeFile(program / "deployment.ini",
                      "[AccountServer]\nProvider=SQLite\nCatalog=accounts.sqlite\nStaff=ann\n[Update]\nPublicKey=k\n");
        chown((program / "deployment.ini").c_str(), 0, group);
        chmod((program / "deployment.ini").c_str(), 0664);
        for (const uid_t user : {ann, bob}) {
            os::createFolders(homeOf(user));
            chown(homeOf(user).c_str(), user, group);
        }
    }

    os::Path homeOf(uid_t user) const { return homes / std::to_string(user); }

    /// Runs `body` as `user`, with a home of their own, and returns what it reported and the messages shown to the
    /// user, one a line.
    std::string as(uid_t user, const std::function<std::string()>& body) {
        const os::Path report = reports / std::to_string(++runs);
        test::Child child([&] {
            if (setgroups(1, &group) != 0 || setgid(group) != 0 || setuid(user) != 0) return 98;
            umask(022);
            setenv("HOME", homeOf(user).c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            test::ScriptedDialogs dialogs;
            std::string text = body();
            for (const QString& message : dialogs.messages) text += "\nshown: " + message.toStdString();
            os::writeFile(report, text);
            return 0;
        });
        EXPECT_EQ(child.wait(), 0);
        return os::readFile(report);
    }

    /// Starts QRNGIS's settings and account server, and signs in and out as `id`, as a run of QRNGIS does.
    static std::string run(const os::Path& folder, const QString& id, const QString& password) {
        Settings settings(folder);
        settings.LoadMainSettings();
        settings.LoadSavedLogin();
        std::string report = "stored: " + settings.environment.login_userid.toStdString() +
                             "\nstaff: " + settings.deployment.staff.join(",").toStdString();
        AccountServer server(settings.deployment.accountServer);
        if (!server.ConnectAccountServer()) return report + "\nno server";
        if (id == "ann")  // as the administrator would
            sql::Connection::toSqlite(folder / "accounts.sqlite", sql::OpenMode::ReadWrite)
                .run(
                    "INSERT OR IGNORE INTO t_user (id, userid, password, username, code, userlevel) VALUES (1, 'ann', "
                    "'Secret', 'Ann', '00001', 9), (2, 'bob', 'pw', 'Bob', '00002', 1)");
        const auto user = server.MatchUserRow(id, password);
        report += "\nsigned in: " + (user ? user->name.toStdString() : "nobody");
        settings.environment.login_userid = id;
        settings.environment.login_password = password;
        settings.SaveLogin();
        settings.SaveMainSettings({});
        return report;
    }

    test::TemporaryFolder program, homes, reports;
    int runs = 0;
};

TEST_F(SharedInstallation, EachUserSignsInAsThemselvesAndKeepsTheFiles) {
    EXPECT_EQ(as(ann, [&] { return run(program.path(), "ann", "Secret"); }), "stored: \nstaff: ann\nsigned in: Ann");
    EXPECT_EQ(as(bob, [&] { return run(program.path(), "bob", "pw"); }), "stored: \nstaff: ann\nsigned in: Bob");
    EXPECT_EQ(as(ann, [&] { return run(program.path(), "ann", "Secret"); }), "stored: ann\nstaff: ann\nsigned in: Ann");
    EXPECT_EQ(as(bob, [&] { return run(program.path(), "bob", "pw"); }), "stored: bob\nstaff: ann\nsigned in: Bob");

    // The administrator's file stays theirs, and what the users made is the group's.
    struct stat file {};
    ASSERT_EQ(stat((program / "deployment.ini").c_str(), &file), 0);
    EXPECT_EQ(std::tuple(file.st_uid, file.st_gid, file.st_mode & 07777), std::tuple(0u, group, 0664u));
    for (const char* name : {"accounts.sqlite", "qrngis.ini"}) {
        ASSERT_EQ(stat((program / name).c_str(), &file), 0) << name;
        EXPECT_EQ(std::tuple(file.st_gid, file.st_mode & 0660), std::tuple(group, 0660u)) << name;
    }
    EXPECT_THAT(os::readFile(program / "qrngis.ini"), Not(HasSubstr("loginpassword=")));
}

}  // namespace
}  // namespace qrngis
