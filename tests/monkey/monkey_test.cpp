#include "tests/monkey/monkey.h"

#include "dbtool/app/main_window.h"
#include "tests/dbtool/support/tool_test.h"
#include "tests/qrngis/support/main_window_test.h"

namespace {

using QrngisMonkey = test::MainWindowTest;

TEST_F(QrngisMonkey, NeitherCrashesNorHangs) {
    for (const char* service : {"Geocoding", "GenerativeLanguage"})
        setIni("deployment.ini", service, "BaseUrl", "http://127.0.0.1:1");
    start();
    os::writeFile(folder / "list.txt", "1,Main St,Denver,CO,80202\n");
    test::Monkey monkey({"NAME LIKE 'A%'", "POP", "X=POP/2", "GEOID", "39.7,-105,10", "3857"},
                        {test::copySample("states", folder.path()), test::copySample("capitals", folder.path()),
                         folder / "states.dbf", folder / "out.shp", folder / "list.txt", folder / "out.xlsx",
                         folder / "mine.gis", installation / "data/base/qrngis_base.gis"});
    EXPECT_GT(monkey.play(*window), 5u);
}

using NorvaneMonkey = dbtool::ToolTest;

TEST_F(NorvaneMonkey, NeitherCrashesNorHangs) {
    test::copySample("states", folder.path());
    dbtool::TForm1 window(folder / "Norvane");
    test::Monkey monkey({"NAME", "AGE > 30", "Ann", "1/2/1940", "UPPER(NAME)", "N", "M"},
                        {createPeople({"BYNAME,F,F,NAME", ""}), folder / "states.dbf", folder / "new.dbf",
                         folder / "out.txt", folder / "out.csv"});
    EXPECT_GT(monkey.play(window), 2u);
}

}  // namespace
