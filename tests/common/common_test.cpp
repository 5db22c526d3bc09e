#include <gmock/gmock.h>

#include "common/start_program.h"
#include "common/utilities.h"
#include "common/version_strings.h"
#include "platform/os/desktop.h"
#include "tests/support/folders.h"
#include "tests/support/processes.h"
#include "tests/support/qt/windows.h"

namespace common {
namespace {

TEST(Utilities, SplitTextsAndConvertDistances) {
    EXPECT_EQ(GetToken("=", "Layer=roads", 2), "roads");
    EXPECT_EQ(GetToken("=", "Layer=roads", 3), "");
    EXPECT_EQ(GetToken(" (", "no delimiter", 1), "no delimiter");
    EXPECT_EQ(CopyBetween("abcdef", 2, 4), "bc");
    EXPECT_DOUBLE_EQ(DistanceToKm("2", "mi"), 3.21868);
    EXPECT_EQ(DistanceToKm("500", "m"), 0.5);
    for (const char* noNumber : {"two", "nan", ""}) EXPECT_EQ(DistanceToKm(noNumber, "km"), 0);
}

TEST(Utilities, LookAtFilesAndLeaveNothingBehind) {
    const test::TemporaryFolder folder;
    EXPECT_FALSE(IsFolderReadOnly(folder.path()));
    EXPECT_TRUE(IsFolderReadOnly(folder / "none"));
    CopyFileByStream(folder / "copy.DBF", test::sample("states.dbf"));
    EXPECT_EQ(ReadDbfRecordCount(folder / "copy.dbf"), 52u);
    EXPECT_EQ(ListFilesInFolder(folder.path(), "*.*"), QStringList{"copy.DBF"});
}

TEST(Utilities, PlaceAWindowBesideTheMainOne) {
    QWidget main, window;
    main.setGeometry(10, 20, 400, 300);
    window.resize(100, 50);
    const std::pair<const char*, QPoint> cases[] = {
        {"右下", {305, 265}}, {"右上", {305, 25}}, {"右上外", {405, 25}}, {"左上", {10, 20}}, {"other", {10, 20}}};
    for (const auto& [word, position] : cases) {
        PlaceFormBesideMain(window, main, word);
        EXPECT_EQ(window.pos(), position) << word;
    }
}

TEST(VersionStrings, AreReadFromTheProgramFile) {
    const os::Path program = test::programFolder() / "_Updater";
    EXPECT_THAT(GetFileVersionString(program, VersionKey::FileVersion).toStdString(),
                testing::MatchesRegex("([0-9]+\\.){3}[0-9]+"));
    EXPECT_EQ(GetFileVersionString(program, VersionKey::SpecialBuild), "");
    for (const os::Path& other : {os::Path("/bin/sh"), test::sample("land.shx"), os::Path("/none")})
        EXPECT_EQ(GetFileVersionString(other, VersionKey::FileVersion), "");

    const test::TemporaryFolder folder;
    std::string bytes = os::readFile(program);
    os::writeFile(folder / "bare", bytes.replace(bytes.find("Translation=0411"), 1, "_"));
    EXPECT_THROW(GetFileVersionString(folder / "bare", VersionKey::FileVersion), std::runtime_error);
}

TEST(StartOrActivateProgram, StartsWithNoShellUnlessTheWindowIsThere) {
    const test::TemporaryFolder folder;
    const os::Path program = folder / "a b; $x", odd = folder / "c d; $(e)";
    create_symlink(os::Path("/usr/bin/touch"), program);
    StartOrActivateProgram(program, {odd}, "Norvane");
    EXPECT_TRUE(test::eventually([&] { return exists(odd); }));
    EXPECT_THAT([&] { StartOrActivateProgram(folder / "none", {}, "Norvane"); },
                testing::ThrowsMessage<std::runtime_error>("failed create process for it"));

    const auto real = os::desktop().activateWindow;
    std::vector<std::string> raised;
    os::desktop().activateWindow = [&](const auto& wanted) {
        const os::TopLevelWindow windows[] = {{.caption = "QRNGIS Version 1.0.0.0", .ofThisProgram = true},
                                              {.caption = "Auto Update"},
                                              {.caption = "Velquist Norvane Version 03.02.23.1"}};
        for (const auto& window : windows)
            if (wanted(window)) return raised.push_back(window.caption), true;
        return false;
    };
    const std::pair<const char*, const char*> titles[] = {{"Velquist Norvane", "Velquist Norvane Version 03.02.23.1"},
                                                          {"VELQUIST norvane", "Velquist Norvane Version 03.02.23.1"},
                                                          {"auto update", "Auto Update"},
                                                          {"Norvane", nullptr},
                                                          {"qrngis", nullptr},
                                                          {"Velquist Norvane Version 4", nullptr}};
    for (const auto& [title, window] : titles) {
        raised.clear();
        if (window) {
            EXPECT_NO_THROW(StartOrActivateProgram(folder / "none", {}, title));
            EXPECT_THAT(raised, testing::ElementsAre(window)) << title;
        } else {
            EXPECT_THROW(StartOrActivateProgram(folder / "none", {}, title), std::runtime_error) << title;
            EXPECT_THAT(raised, testing::IsEmpty()) << title;
        }
    }
    os::desktop().activateWindow = real;
}

}  // namespace
}  // namespace common
