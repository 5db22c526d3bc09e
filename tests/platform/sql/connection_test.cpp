#include "platform/sql/connection.h"

#include <gmock/gmock.h>

#include "tests/support/folders.h"

namespace sql {
namespace {

TEST(Connection, OpeningNeverCreatesAFileUnasked) {
    const test::TemporaryFolder folder;
    EXPECT_THROW(Connection::toSqlite(folder / "none.sqlite"), Error);
    EXPECT_THROW(Connection::toSqlite(folder / "none.sqlite", OpenMode::ReadWrite), Error);
    EXPECT_TRUE(is_empty(folder.path()));
}

TEST(Connection, AFailedTransactionLeavesNothing) {
    const test::TemporaryFolder folder;
    const auto connection = Connection::toSqlite(folder / "a.sqlite", OpenMode::Create);
    const QString table = quoted("odd \" name"), insert = "INSERT INTO " + table + " VALUES (?)";
    connection.run("CREATE TABLE " + table + " (v TEXT UNIQUE)");
    connection.run(insert, {"O'Brien"});
    EXPECT_THROW(connection.transaction([&] {
        for (const char* value : {"new", "O'Brien"}) connection.run(insert, {value});
    }),
                 Error);

    QSqlQuery rows = connection.run("SELECT v FROM " + table);
    ASSERT_TRUE(connection.next(rows));
    EXPECT_EQ(rows.value(0), "O'Brien");
    EXPECT_FALSE(connection.next(rows));
}

TEST(Connection, NoValueAddsToTheConnectionString) {
    const Server server{.host = "h", .port = 1433, .catalog = "c;Trace=1", .user = "u", .password = "p};x"};
    EXPECT_THAT(connectionString(server, 2).toStdString(),
                testing::HasSubstr("Server=h;Port=1433;Database={c;Trace=1};UID=u;PWD={p}};x};"));
}

TEST(Connection, TheBrowserServiceNamesTheInstancesPort) {
    const auto answer = [](const std::string& text) {
        return std::string{0x05, char(text.size()), char(text.size() >> 8)} + text;
    };
    const std::string two = answer(
        "ServerName;DB;InstanceName;MSSQLSERVER;IsClustered;No;Version;16.0.1000.6;tcp;1433;;"
        "ServerName;DB;InstanceName;SQLEXPRESS;IsClustered;No;Version;16.0.1000.6;tcp;49172;np;\\\\DB\\pipe;;");
    EXPECT_EQ(portInBrowserAnswer(two, "sqlexpress"), 49172);
    EXPECT_EQ(portInBrowserAnswer(two, "MSSQLSERVER"), 1433);
    EXPECT_EQ(portInBrowserAnswer(two, "OTHER"), 0);
    EXPECT_EQ(portInBrowserAnswer(answer("ServerName;DB;InstanceName;SQLEXPRESS;np;x;;"), "SQLEXPRESS"), 0);
    EXPECT_EQ(portInBrowserAnswer("\x05", "SQLEXPRESS"), 0);
}

}  // namespace
}  // namespace sql
