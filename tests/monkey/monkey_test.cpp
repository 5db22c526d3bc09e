#include "tests/monkey/monkey.h"

#include "dbtool/app/main_window.h"
#include "platform/sql/connection.h"
#include "tests/dbtool/support/tool_test.h"
#include "tests/qrngis/support/main_window_test.h"

namespace {

using QrngisMonkey = test::MainWindowTest;

TEST_F(QrngisMonkey, NeitherCrashesNorHangs) {
    for (const char* service : {"Geocoding", "GenerativeLanguage"})
        setIni("deployment.ini", service, "BaseUrl", "http://127.0.0.1:1");
    setIni("deployment.ini", "AccountServer", "Staff", "ann");
    start();
    // The login window offers a staff account that exists, so that a click on Login opens the staff's windows too.
    sql::Connection::toSqlite(installation / "accounts.sqlite", sql::OpenMode::ReadWrite)
        .run(
            "INSERT INTO t_user (id, userid, email, password, username, code, userlevel) VALUES "
            "(1, 'ann', 'ann@example.org', 'Secret', 'Ann', '00001', 9)");
    workspace().environment().login_userid = "ann";
    workspace().environment().login_password = "Secret";
    os::writeFile(folder / "list.txt", "1,Main St,Denver,CO,80202\n");
    test::Monkey monkey({"NAME LIKE 'A%'", "POP", "X=POP/2", "GEOID", "39.7,-105,10", "3857", "ann", "Secret"},
                        {test::copySample("states", folder.path()), test::copySample("capitals", folder.path()),
                         folder / "states.dbf", folder / "out.shp", folder / "list.txt", folder / "out.xlsx",
                         folder / "mine.gis", installation / "data/base/qrngis_base.gis"});
    EXPECT_GT(monkey.play(*window), 5u);
}

using NorvaneMonkey = dbtool::ToolTest;

TEST_F(NorvaneMonkey, NeitherCrashesNorHangs) {
    test::copySample("states", folder.path());
    dbtool::TForm1 window(folder / "Norvane");
    // Opening a table may discard its production index, so a second one keeps the tag windows within reach.
    const std::string staff = create("staff.dbf", {"NAME,C,10,0", "PAY,N,8,2", "HIRED,D,8,0"},
                                     {"Dee|1200.50|05/06/2001", "Eve|980|"}, {"BYPAY,F,F,PAY", ""});
    test::Monkey monkey({"NAME", "AGE > 30", "Ann", "1/2/1940", "UPPER(NAME)", "N", "M", "PAY"},
                        {createPeople({"BYNAME,F,F,NAME", ""}), staff, folder / "states.dbf", folder / "new.dbf",
                         folder / "out.txt", folder / "out.csv"});
    EXPECT_GT(monkey.play(window), 2u);
}

}  // namespace
