#include "dbtool/app/main_window.h"

#include <QPlainTextEdit>

#include "platform/os/ini_file.h"
#include "platform/secrets/protected_value.h"
#include "tests/dbtool/support/tool_test.h"
#include "tests/support/qt/windows.h"

namespace dbtool {
namespace {

using namespace testing;

class MainWindow : public ToolTest {
protected:
    MainWindow() { std::filesystem::create_symlink(test::programFolder() / "Norvane", path("Norvane")); }

    void visit(const char* command, std::function<void(QDialog&)> visitor) {
        dialogs.visitors.push_back(std::move(visitor));
        test::click(window, command);
    }

    test::ScriptedDialogs dialogs;
    TForm1 window{path("Norvane")};
};

TEST_F(MainWindow, OpensEachWindowAndTheGuide) {
    QStringList opened;
    for (const char* command : {"dBCreate1", "dBrowse1", "dBMerge1"}) {
        visit(command, [&](QDialog& form) { opened << form.objectName(); });
    }
    EXPECT_THAT(opened, ElementsAre("TDBFCreate", "Tfrmdbrowse", "Tmerge23fullf"));

    QString about;
    visit("About1", [&](QDialog& box) { about = test::find<QPlainTextEdit>(box, "Memo1").toPlainText(); });
    EXPECT_THAT(about.section('\n', 5, 6).toStdString(), MatchesRegex("Version: ([0-9]+\\.){3}[0-9]+\nDate: .+"));

    os::writeFile(path("deployment.ini"), "[Web]\nPublisherSite=example.org\n");
    test::click(window, "Guide1");
    EXPECT_THAT(dialogs.pages, ElementsAre(QUrl("https://example.org/quendral.htm")));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(MainWindow, SettingsLastForTheRunAndAreSavedWithKeysProtected) {
    visit("StartupINI1", [](QDialog& form) {
        EXPECT_EQ(test::find<QLineEdit>(form, "edit17").text(), "");
        test::click(form, "Button2");
        test::enter(form, "edit1", "s3cret");
        test::enter(form, "edit5", "unsaved");
    });
    EXPECT_THAT(fileNames(), ElementsAre("Norvane"));
    visit("StartupINI1", [](QDialog& form) {
        test::click(form, "CheckBox2");
        test::click(form, "Save1");
    });

    const os::IniFile ini = os::IniFile::load(path("yonk.ini"));
    EXPECT_THAT(ini.entries("Settings"),
                AllOf(SizeIs(22), IsSupersetOf({Pair("optgis5", R"(c:\yonk\1\us1.gis)"), Pair("optgis15", "Y"),
                                                Pair("optgis15a", "N"), Pair("optgis17", "150")})));
    EXPECT_THAT(ini.text(), Not(HasSubstr("s3cret")));
    EXPECT_EQ(secrets::reveal(QString::fromStdString(ini.get("Settings", "optgis1"))), "s3cret");
}

}  // namespace
}  // namespace dbtool
