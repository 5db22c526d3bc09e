#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPlainTextEdit>
#include <QTest>

#include "common/version_strings.h"
#include "platform/os/process.h"
#include "platform/ui/status_bar.h"
#include "tests/qrngis/support/main_window_test.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"
#include "updater/app/update_window.h"
#include "updater/flow/installation.h"
#include "updater/flow/process_control.h"

namespace updater {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

MATCHER_P(Mentions, text, "") { return arg.contains(text); }

/// An installation, a publisher with a key, and the publisher's server.
class UpdateTest : public test::MainWindowTest {
protected:
    UpdateTest() {
        EXPECT_TRUE(test::eventually([&] { return exists(served / "port"); }));
        setenv("SSL_CERT_FILE", (served / "ca.pem").c_str(), 1);
        test::outputOf({"openssl", "genpkey", "-algorithm", "ed25519", "-out", key});
    }
    ~UpdateTest() override {
        for (const os::Path& file : {program, installation / "_Updater"}) KillProcessByPath(file);
    }

    /// A copy of `source` that calls itself QRNGIS of that version, with its releases at `path` on the server.
    void makeProgram(const os::Path& source, const os::Path& copy, const std::string& version,
                     const std::string& path = "/latest.zip", const std::string& scheme = "https") {
        os::writeFile(folder / "strings", "Translation=041104B0\nFileDescription=qrngis\nFileVersion=" + version +
                                              "\nInternalName=" + scheme +
                                              "://127.0.0.1:" + os::readFile(served / "port") + path);
        test::outputOf({"objcopy", "--strip-all", "-R", ".version_info", "--add-section",
                        ".version_info=" + (folder / "strings").string(), source, copy});
        last_write_time(copy, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    void publish() {
        const std::string line =
            test::outputOf({test::sourceFolder() / "packaging/make-release", key, archive, "--folder", release.path()});
        setIni("deployment.ini", "Update", "PublicKey", os::IniFile::parse(line).get("", "PublicKey"));
    }

    /// A small release, whose program is a stand-in.
    void publishStandIn() {
        makeProgram("/bin/true", release / "qrngis", "2");
        os::writeFile(release / "reset.ini", "new");
        os::writeFile(release / "Norvane", "added");
        publish();
    }

    /// Changes the published archive by Python `statements` on its name `a`, and signs it anew.
    void tamper(const std::string& statements) {
        test::python("import sys, zipfile\na = sys.argv[1]\n" + statements, {archive});
        test::outputOf({"openssl", "pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", archive, "-out",
                        archive.string() + ".sig"});
    }

    QString version() const { return common::GetFileVersionString(program, common::VersionKey::FileVersion); }

    test::TemporaryFolder served, release;
    const os::Path program = installation / "qrngis", archive = served / "latest.zip", key = folder / "release.key";
    test::Child server{[&] {
        return execl("/usr/bin/python3", "/usr/bin/python3",
                     (test::sourceFolder() / "tests/updater/app/release_server.py").c_str(), served.path().c_str(),
                     nullptr);
    }};
};

TEST_F(UpdateTest, ARunningQrngisIsReplacedAndStartedAgain) {
    for (const auto& [at, number] : {std::pair(installation.path(), "1"), std::pair(release.path(), "2")}) {
        makeProgram(test::programFolder() / "qrngis", at / "qrngis", number, "/moved/latest.zip");
        copy(test::programFolder() / "_Updater", at);
    }
    os::writeFile(release / "deployment.ini", "the publisher's own");
    publish();
    const std::string deployment = os::readFile(installation / "deployment.ini");

    start();
    viewer().picture();
    viewer().progress()(1, 2);
    viewer().progress()(0, 0);
    ASSERT_EQ(status(qrngis::StatusPanel::Busy), "Update!");
    QTest::mouseDClick(&workspace().statusBar(), Qt::LeftButton);
    ASSERT_TRUE(test::eventually([&] { return FindProcessIdByPath(installation / "_Updater") > 0; }));
    // That process waits for a click that a test can't give it, so its window is worked here, in its stead.
    KillProcessByPath(installation / "_Updater");

    ASSERT_TRUE(os::startProcess(program, {}));
    const int old = FindProcessIdByPath(program);
    ASSERT_GT(old, 0);
    TfrmAutoUpdateTessoly updater(installation.path());
    ASSERT_TRUE(updater.FormCreate(program));
    EXPECT_THAT(test::find<QPlainTextEdit>(updater, "Memo1").toPlainText(),
                Mentions("/latest.zip\nfilename   : latest.zip"));
    test::click(updater, "bbtnStart");

    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_EQ(version(), "2");
    EXPECT_THAT(*os::processesRunning(program), ElementsAre(testing::Ne(old)));
    EXPECT_TRUE(test::eventually([&] { return !fs::exists("/proc/" + std::to_string(old)); }));
    EXPECT_EQ(os::readFile(installation / "deployment.ini"), deployment);
    start();
    EXPECT_EQ(status(qrngis::StatusPanel::Busy), "");
}

TEST_F(UpdateTest, QrngisOffersANewerReleaseOnlyWhenItCanStartTheUpdater) {
    publishStandIn();
    const struct {
        const char* updater;
        bool online;
        std::chrono::hours age;
        const char* mark;
    } cases[] = {
        {"_Updater", false, std::chrono::hours(1), ""},
        {"_updater", true, std::chrono::hours(1), ""},
        {"_Updater", true, std::chrono::hours(-1), ""},
        {"_Updater", true, std::chrono::hours(1), "Update!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        for (const char* name : {"_Updater", "_updater"}) fs::remove(installation / name);
        os::writeFile(installation / c.updater, "");
        makeProgram("/bin/true", program, "1");
        last_write_time(program, fs::file_time_type::clock::now() - c.age);
        os::desktop().isOnline = [&] { return c.online; };
        start();
        EXPECT_EQ(status(qrngis::StatusPanel::Busy), c.mark);
    }

    // Marked, but the updater has gone: a busy display stands in for the mark, and a click there does nothing.
    fs::remove(installation / "_Updater");
    viewer().progress()(1, 2);
    QTest::mouseDClick(&workspace().statusBar(), Qt::LeftButton);
    EXPECT_THAT(dialogs.takeMessages(), IsEmpty());
    viewer().progress()(0, 0);
    QTest::mouseDClick(&workspace().statusBar(), Qt::LeftButton);
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre(Mentions("there is no _Updater.exe")));
    os::writeFile(installation / "_Updater", "");
    os::desktop().isRemoteSession = [] { return true; };
    QTest::mouseDClick(&workspace().statusBar(), Qt::LeftButton);
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre(Mentions("You can not do AutoUpdate from remote connect pc")));
}

TEST_F(UpdateTest, TheWindowShowsWhatTheServerHolds) {
    setenv("TZ", "UTC", 1);
    publishStandIn();
    test::outputOf({"touch", "-d", "2024-03-05 07:08:09Z", archive});
    makeProgram("/bin/true", program, "1", "/unsized/latest.zip");
    TfrmAutoUpdateTessoly updater(installation.path());
    ASSERT_TRUE(updater.FormCreate(program));
    EXPECT_EQ(test::find<QPlainTextEdit>(updater, "Memo1").toPlainText().toStdString(),
              "latestdate : 03/05/2024 07:08\nfilesize   : -1 bytes\nserverpath : https://127.0.0.1:" +
                  os::readFile(served / "port") + "/unsized/latest.zip\nfilename   : latest.zip\n");
}

TEST_F(UpdateTest, ABadReleaseChangesNothingAndLeavesQrngisRunning) {
    const struct {
        const char* path;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"/insecure/latest.zip", [] {}, "it could not find page or file."},
        {"/broken/latest.zip", [] {}, "broke off"},
        {"/latest.zip", [&] { os::writeFile(archive, os::readFile(archive) + "x"); }, "does not match its signature"},
        {"/latest.zip", [&] { os::removeFile(archive.string() + ".sig"); }, "has no signature"},
        {"/latest.zip", [&] { setIni("deployment.ini", "Update", "PublicKey", ""); }, "no valid PublicKey"},
        {"/latest.zip", [&] { tamper("with zipfile.ZipFile(a, 'a') as z: z.writestr('../../reset.ini', 'x')"); },
         "outside"},
        {"/latest.zip", [&] { tamper("with zipfile.ZipFile(a, 'w') as z: z.writestr('reset.ini', 'x')"); },
         "does not hold"},
        {"/latest.zip", [&] { tamper("with zipfile.ZipFile(a, 'w') as z: z.writestr('QRNGIS', 'x')"); },
         "does not hold"},
        {"/latest.zip",
         [&] {
             tamper(
                 "with zipfile.ZipFile(a, 'w') as z: z.writestr('qrngis', 'good')\nb = open(a, 'rb').read(); open(a, "
                 "'wb').write(b.replace(b'good', b'evil'))");
         },
         "CRC-32"},
        {"/latest.zip", [] { unsetenv("SSL_CERT_FILE"); }, "it could not find page or file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        publishStandIn();
        makeProgram("/bin/sleep", program, "1", c.path, "http");
        c.spoil();
        test::Child running([&] { return execl(program.c_str(), "qrngis", "100", nullptr); });
        ASSERT_TRUE(test::eventually([&] { return FindProcessIdByPath(program) > 0; }));
        const auto before = test::snapshot(installation.path());

        TfrmAutoUpdateTessoly updater(installation.path());
        ASSERT_TRUE(updater.FormCreate(program));
        dialogs.takeMessages();
        test::click(updater, "bbtnStart");
        EXPECT_THAT(dialogs.messages, ElementsAre(Mentions(c.message)));
        EXPECT_TRUE(test::snapshot(installation.path()) == before);
        EXPECT_GT(FindProcessIdByPath(program), 0);
    }
}

TEST_F(UpdateTest, ADiskThatFillsUpAtAnyMomentChangesNothing) {
    publishStandIn();
    makeProgram("/bin/true", program, "1");
    const auto before = test::snapshot(installation.path());
    TfrmAutoUpdateTessoly updater(installation.path());
    ASSERT_TRUE(updater.FormCreate(program));
    for (int nth = 1; version() == "1"; ++nth) {
        ASSERT_TRUE(test::snapshot(installation.path()) == before) << nth;
        const test::FileFault fault(nth, test::FileFault::FromThenOn);
        test::click(updater, "bbtnStart");
        ASSERT_EQ(dialogs.takeMessages().size(), fault.struck() ? 1u : 0u) << nth;
    }
    EXPECT_EQ(os::readFile(installation / "Norvane"), "added");
}

TEST_F(UpdateTest, AKillAtAnyMomentLeavesAProgramThatStarts) {
    publishStandIn();
    makeProgram("/bin/true", program, "1");
    for (int nth = 1; version() == "1"; ++nth) {
        ASSERT_LT(nth, 100);
        test::Child([&] {
            Installation update(installation.path(), program);
            copy(archive, update.archive());
            update.stage();
            os::setFaultInjector(
                [calls = 0, nth](os::FileCall, const os::Path&) mutable { return ++calls == nth ? _exit(1), 0 : 0; });
            update.install();
            return 0;
        }).wait();
        EXPECT_EQ(test::run({program}).status, 0);
    }
    EXPECT_EQ(os::readFile(installation / "reset.ini"), "new");
}

TEST_F(UpdateTest, ASuccessfulUpdateRemovesWhatKilledOnesLeft) {
    publishStandIn();
    makeProgram("/bin/true", program, "1");
    const auto works = [&] {
        return std::ranges::count_if(fs::directory_iterator(installation.path()), [](const auto& entry) {
            return entry.path().filename().string().starts_with(".update-");
        });
    };
    for (int killed = 0; killed < 2; ++killed)
        test::Child([&] {
            Installation update(installation.path(), program);
            copy(archive, update.archive());
            update.stage();
            _exit(1);
            return 0;
        }).wait();
    ASSERT_EQ(works(), 2);
    const Installation running(installation.path(), program);
    os::writeFile(running.archive(), "still downloading");

    Installation update(installation.path(), program);
    copy(archive, update.archive());
    update.stage();
    update.install();
    EXPECT_EQ(version(), "2");
    EXPECT_EQ(works(), 2);
    for (const auto& entry : fs::directory_iterator(installation.path())) {
        if (!entry.path().filename().string().starts_with(".update-")) continue;
        EXPECT_TRUE(entry.path() == running.archive().parent_path() || entry.path() == update.archive().parent_path())
            << entry.path();
    }
    EXPECT_EQ(os::readFile(running.archive()), "still downloading");
}

TEST_F(UpdateTest, OnlyProcessesOfThatVeryFileAreEnded) {
    const os::Path other = installation / "QRNGIS";
    for (const os::Path& copy : {program, other}) fs::copy_file("/bin/sleep", copy);
    test::Child bystander([&] { return execl(other.c_str(), "qrngis", "100", nullptr); });
    ASSERT_TRUE(test::eventually([&] { return FindProcessIdByPath(other) > 0; }));
    for (int copy = 0; copy < 2; ++copy) ASSERT_TRUE(os::startProcess(program, {"100"}));

    const Installation update(installation.path(), program);
    EXPECT_THROW(update.endProgram(std::chrono::milliseconds(-1)), std::runtime_error);
    update.endProgram();
    EXPECT_EQ(FindProcessIdByPath(program), -1);
    EXPECT_GT(FindProcessIdByPath(other), 0);
}

TEST_F(UpdateTest, AQrngisOfAnotherUserIsNeverReplacedUnderIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as two other users";
    constexpr uid_t qrngisUser = 64993, updaterUser = 64994;
    publishStandIn();
    makeProgram("/bin/sleep", program, "1");
    // So that the updater can tell whether anyone runs it, whatever other users run under that name.
    fs::permissions(program, fs::perms(0777));
    // Another installation's, of the same name.
    const os::Path other = installation / "elsewhere/qrngis";
    fs::create_directories(other.parent_path());
    fs::copy_file("/bin/sleep", other);
    chmod(installation.path().c_str(), 0777);
    const os::Path copied = installation / "latest.zip";
    fs::copy_file(archive, copied);
    const auto asUser = [](uid_t user, const std::function<int()>& body) {
        return [=] { return setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0 ? body() : 98; };
    };
    // Run as the other user, an update must leave all as it was, and say why.
    const auto update = [&] {
        const auto before = test::snapshot(installation.path());
        test::Child updater(asUser(updaterUser, [&] {
            Installation update(installation.path(), program);
            copy(copied, update.archive());
            update.stage();
            try {
                update.endProgram(std::chrono::milliseconds(500));
            } catch (const std::runtime_error& error) {
                return std::string(error.what()).ends_with(" could not be closed. Nothing was changed.") ? 3 : 4;
            }
            update.install();
            return 0;
        }));
        const int status = updater.wait();
        return std::pair(status, test::snapshot(installation.path()) == before);
    };

    test::Child bystander(asUser(qrngisUser, [&] { return execl(other.c_str(), other.c_str(), "100", nullptr); }));
    ASSERT_TRUE(test::eventually([&] { return FindProcessIdByPath(other) > 0; }));
    test::Child running(asUser(qrngisUser, [&] { return execl(program.c_str(), "qrngis", "100", nullptr); }));
    ASSERT_TRUE(test::eventually([&] { return FindProcessIdByPath(program) > 0; }));
    EXPECT_EQ(update(), std::pair(3, true));
    EXPECT_EQ(version(), "1");
    EXPECT_GT(FindProcessIdByPath(program), 0);

    running.kill();
    fs::permissions(installation / "reset.ini", fs::perms(0666));
    EXPECT_EQ(update(), std::pair(0, false));
    EXPECT_EQ(version(), "2");
    // What the other user installed, they may still change.
    EXPECT_EQ(os::readFile(installation / "reset.ini"), "new");
    for (const auto& [name, mode] : {std::pair("reset.ini", 0666), {"qrngis", 0777}, {"Norvane", 0666}})
        EXPECT_EQ(fs::status(installation / name).permissions(), fs::perms(mode)) << name;
}

TEST_F(UpdateTest, TheWindowNeedsAProgramWithAnAddressAndKeepsItsSettings) {
    TfrmAutoUpdateTessoly updater(installation.path());
    EXPECT_FALSE(updater.FormCreate({}));
    EXPECT_FALSE(updater.FormCreate("/bin/true"));
    makeProgram("/bin/true", program, "1");
    EXPECT_TRUE(updater.FormCreate(program));
    EXPECT_THAT(dialogs.messages, ElementsAre("there is no parameter", "there is no information of application",
                                              "cound not find tha serverpath．"));

    test::enter(updater, "editSedaiFunctionCount", "5");
    updater.close();
    EXPECT_EQ(os::readFile(installation / "_Updater.ini"),
              "[settings]\ngeneration feature=1\nbackup folder name=qrngis_bkup\ngeneration count=5\n");
}

}  // namespace
}  // namespace updater
