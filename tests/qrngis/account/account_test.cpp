#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include "qrngis/account/account_server.h"
#include "qrngis/settings/stored_password.h"
#include "tests/qrngis/support/main_window_test.h"
#include "tests/support/qt/postgres_server.h"
#include "tests/support/stalling_relay.h"

namespace qrngis {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* loginFailed = "Login failed. Please check userid and password.";
constexpr const char* staffOnly = "This is for staff only. Please log in as a staff user.";
constexpr const char* injection = "%' OR '1'='1'; DROP TABLE t_user; --";
constexpr const char* unreachable =
    "The account server can't be reached; check the network connection and try again later.";

TEST(StoredPassword, PacksInItsOwnBitOrderAndComesBack) {
    EXPECT_EQ(packSixBits("abc"), "hJ2Y");
    EXPECT_EQ(packSixBits("ab"), "hJG");
    EXPECT_EQ(packSixBits("a"), "hB");
    EXPECT_EQ(packSixBits("abcd").size(), 6);
    const CipherNumbers numbers{0x1234, 0xFEDD, 0xABCD};
    EXPECT_EQ(EncodeStoredPassword("ab", numbers),
              packSixBits({std::array<char, 2>{0x61 ^ 0x12, 0x62 ^ 0x77}.data(), 2}));
    for (const QString password : {"", "p", "pä€ÿ", "a longer one"})
        EXPECT_EQ(DecodeStoredPassword(EncodeStoredPassword(password, numbers), numbers), password);
}

/// Every test runs on SQLite and, over ODBC, on PostgreSQL.
class Accounts : public test::MainWindowTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        setIni("deployment.ini", "AccountServer", "Staff", "ann");
        GetParam() == "SQLite" ? createFile() : startServer();
        database->run(
            "INSERT INTO t_user (id, userid, email, password, username, code, userlevel, memo) VALUES "
            "(1, 'ann', 'ann@example.org', 'Secret', 'Ann', '00001', 9, '100% staff'), "
            "(3, 'bob', 'bob@example.org', 'pw', 'Bob again', '00003', 1, ''), "
            "(2, 'bob', 'bob@example.org', 'pw', 'Bob', '00002', 1, '')");
        database->run(
            "INSERT INTO t_project VALUES ('../../p', '00001', 'Second', 2, 0, 1), ('a', '00001', 'First', 1, 0, 1), "
            "('w', '00001', 'Web only', 0, 1, 0), ('b', '00002', 'Bobs', 0, 0, 1)");
        start();
    }

    void createFile() {
        start();
        database = sql::Connection::toSqlite(installation / "accounts.sqlite", sql::OpenMode::ReadWrite);
        // A collation like a server's usual one.
        database->run("DROP TABLE t_user");
        database->run(QString(schema().section(';', 0, 0)).replace(" TEXT", " TEXT COLLATE NOCASE"));
    }

    void startServer() {
        postgres.emplace();
        if (GetParam() == "Relayed") relay.emplace(postgres->port());
        for (const auto& [key, value] :
             std::map<std::string, std::string>{{"Provider", "PostgreSQL"},
                                                {"Host", "127.0.0.1"},
                                                {"Port", std::to_string(relay ? relay->port() : postgres->port())},
                                                {"Catalog", "postgres"},
                                                {"User", "tester"},
                                                {"Password", "p};Port=1"}})
            setIni("deployment.ini", "AccountServer", key.c_str(), value);
        sql::Server direct = Deployment::load(installation.path()).accountServer;
        direct.port = postgres->port();
        database = sql::Connection::toServer(direct, 30);
        database->run(schema().replace("BLOB", "BYTEA"));
    }

    static QString schema() {
        return os::readFile(test::sourceFolder() / "qrngis/account/resources/accounts.sql").c_str();
    }

    void useLogin(const QString& id, const QString& password, const char* button = "bbtnLogin") {
        dialogs.visitors = {[&](QDialog& login) {
            test::enter(login, "editUsername", id);
            test::enter(login, "maskeditPassword", password);
            if (button) test::click(login, button);
        }};
        choose("menuItemLogin");
    }

    QWidget& manageAsStaff() {
        useLogin("ann", "Secret");
        dialogs.takeMessages();
        choose("menuItemAccountManagement");
        QApplication::processEvents();
        return form("TfrmAccountManagement");
    }

    static QStringList column(const QWidget& window, const char* grid, int number) {
        QApplication::processEvents();
        const QAbstractItemModel& model = *test::find<QTableView>(window, grid).model();
        QStringList cells;
        for (int row = 0; row < model.rowCount(); ++row) cells << model.index(row, number).data().toString();
        return cells;
    }

    QVariant stored(const QString& query) {
        QSqlQuery result = database->run(query);
        return database->next(result) ? result.value(0) : QVariant();
    }

    std::optional<test::PostgresServer> postgres;
    std::optional<test::StallingRelay> relay;
    std::optional<sql::Connection> database;
};

INSTANTIATE_TEST_SUITE_P(On, Accounts, testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return info.param; });

TEST_P(Accounts, OnlyTheExactIdAndPasswordSignIn) {
    for (const auto& [id, password] : {std::pair("ann", "secret"),
                                       {"ANN", "Secret"},
                                       {"ann", "Secret "},
                                       {injection, injection},
                                       {"ann ", "Secret"}}) {
        useLogin(id, password);
        EXPECT_THAT(dialogs.takeMessages(), ElementsAre(loginFailed)) << id;
    }
    // Stored as typed, and refused again.
    start();
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre(loginFailed));
    EXPECT_EQ(status(StatusPanel::Count), "");

    useLogin("bob@example.org", "pw");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("Hello! Bob!\rSuccessfully logged in (1)."));
    EXPECT_NE(os::IniFile::load(installation / "qrngis.ini").get("Settings", "loginpassword"), "pw");
    start();
    EXPECT_TRUE(status(StatusPanel::Count).startsWith("Bob (level:1) login:20"));
    choose("menuItemOpenServerProject");
    EXPECT_THAT(column(form("TfrmProjectManager"), "DBGrid1", 2), ElementsAre("Bobs"));

    useLogin("bob", "pw", "bbtnEvaluate");
    start();
    EXPECT_EQ(status(StatusPanel::Count), "");
    EXPECT_THAT(dialogs.messages, ElementsAre("restart application to enable"));
}

TEST_P(Accounts, StaffRightsNeedASignInThatStillHolds) {
    QWidget& projects = form("TfrmProjectManager");
    const auto offered = [&] {
        projects.close();
        choose("menuItemOpenServerProject");
        return int(test::find(projects, "bbtnUploadProjectFile").isVisible()) +
               int(test::find<QAction>(*window, "menuItemAccountManagement").isVisible());
    };
    useLogin("ann", "wrong", nullptr);
    EXPECT_EQ(offered(), 0);
    for (const auto& [id, password, button] :
         {std::tuple("ann", "wrong", "bbtnLogin"), {"bob", "pw", "bbtnLogin"}, {"ann", "Secret", "bbtnEvaluate"}}) {
        QWidget& management = manageAsStaff();
        EXPECT_EQ(offered(), 2);
        useLogin(id, password, button);
        EXPECT_EQ(offered(), 0);
        EXPECT_FALSE(management.isVisible());
    }

    manageAsStaff();
    database->run("UPDATE t_user SET password = 'changed'");
    dialogs.choices = {{test::sample("qrngis_base.gis")}};
    test::click(projects, "bbtnUploadProjectFile");
    EXPECT_THAT(dialogs.messages, ElementsAre(staffOnly));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM t_userfile").toInt(), 0);
}

TEST_P(Accounts, TheNewestUploadComesBackAndLeavesNoFile) {
    useLogin("ann", "Secret");
    start();
    const std::string content = "[Project]\r\nVersion=1\r\n;" + std::string("\0\xFF\\'", 4) + std::string(70000, 'x') +
                                "\n[Layer 1]\nPath=" + test::sample("states.shp").string();
    os::writeFile(folder / "Desktop_a.ttkgp", content);
    choose("menuItemOpenServerProject");
    QWidget& projects = form("TfrmProjectManager");
    EXPECT_THAT(column(projects, "DBGrid1", 2), ElementsAre("First", "Second"));
    dialogs.takeMessages();
    test::click(projects, "bbtnSelect");
    dialogs.choices = {{folder / "none.gis"}, {folder / "Desktop_a.ttkgp"}};
    for (int twice = 0; twice < 2; ++twice) test::click(projects, "bbtnUploadProjectFile");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("failed download project file.",
                                                    "upload error\r" + QString((folder / "none.gis").c_str()), "OK"));
    for (const char* name : {"Desktop_a.ttkgp", "Desktop_../../p.ttkgp"})
        database->run("INSERT INTO t_userfile VALUES (?, '2001/9/9 09:00:00', '', ?)", {name, QByteArray("damaged")});

    AccountServer server(workspace().settings().deployment.accountServer);
    ASSERT_TRUE(server.ConnectAccountServer());
    EXPECT_TRUE(server.download("Desktop_a.ttkgp").value().toStdString() == content);
    test::click(projects, "bbtnSelect");
    EXPECT_THAT(layerNames(), ElementsAre("states"));
    EXPECT_EQ(status(), "First on server.");

    choose("menuItemOpenServerProject");
    test::find<QTableView>(projects, "DBGrid1").selectRow(1);
    test::click(projects, "bbtnSelect");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].contains("Documents/qrngis/Desktop_.._.._p.ttkgp"));
    EXPECT_THAT(test::snapshot(os::homeFolder() / "Documents"), IsEmpty());
}

TEST_P(Accounts, StaffSearchSortAndLookIntoTables) {
    QWidget& management = manageAsStaff();
    test::enter(management, "cmbSortAD", "descending");
    test::enter(management, "cmbSortField", "userlevel");
    EXPECT_THAT(column(management, "DBGrid1", 0), ElementsAre("1", "3", "2"));
    EXPECT_THAT(column(management, "DBGrid1", 2), testing::Each("********"));
    test::enter(management, "cmbManagementTable", "t_project");
    EXPECT_EQ(column(management, "DBGrid2", 0).size(), 3);

    const std::pair<const char*, QStringList> searches[] = {
        {injection, {}}, {"%", {"1"}}, {"_", {}}, {"BOB", {"3", "2"}}};
    for (const auto& [keyword, ids] : searches) {
        test::enter(management, "editKeyword", keyword);
        EXPECT_EQ(column(management, "DBGrid1", 0), ids) << keyword;
    }
    database->run("INSERT INTO t_loginHistory (userid) VALUES ('bob@example.org'), ('ann@example.org')");
    test::enter(management, "cmbManagementTable", "t_loginHistory");
    EXPECT_THAT(column(management, "DBGrid2", 0), ElementsAre("bob@example.org"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_P(Accounts, AnEditReachesTheServerAndARefusedOneStays) {
    QWidget& management = manageAsStaff();
    test::enter(management, "cmbSortField", "code");
    auto& grid = test::find<QTableView>(management, "DBGrid1");
    const auto edit = [&](int row, int column, const QString& text) {
        grid.selectRow(row);
        QApplication::processEvents();
        EXPECT_TRUE(grid.model()->setData(grid.model()->index(row, column), text));
    };
    edit(1, 9, injection);
    edit(1, 7, "2030-01-02 03:04:05");
    edit(2, 8, "high");
    EXPECT_EQ(stored("SELECT memo FROM t_user WHERE id = 2").toString(), injection);

    grid.selectRow(0);
    QApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    management.close();
    EXPECT_TRUE(management.isVisible());
    EXPECT_EQ(dialogs.takeMessages().size(), 2u);
    EXPECT_THAT(column(management, "DBGrid1", 8), ElementsAre("9", "1", "high"));
    QTest::keyClick(&management, Qt::Key_Escape);
    EXPECT_THAT(column(management, "DBGrid1", 8), ElementsAre("9", "1", "1"));

    edit(2, 8, "5");
    management.close();
    EXPECT_EQ(stored("SELECT userlevel FROM t_user WHERE id = 3").toInt(), 5);
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_P(Accounts, AServerThatGoesAwayGivesAMessage) {
    QWidget& management = manageAsStaff();
    postgres
        ? postgres.reset()
        : os::File::open(installation / "accounts.sqlite", os::Access::ReadWrite).writeAt(0, std::string(200, 'x'));
    test::enter(management, "cmbSortField", "email");
    choose("menuItemOpenServerProject");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    for (const QString& message : dialogs.takeMessages()) EXPECT_FALSE(message.contains("Port=1"));
    useLogin("ann", "Secret");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("Error. Cannot connect to the server for \"user check access.\r"
                                                    "Please check your security settings."));

    os::desktop().isOnline = [] { return false; };
    choose("menuItemOpenServerProject");
    useLogin("ann", "Secret");
    EXPECT_THAT(dialogs.messages, ElementsAre("Error 0014: no internet connection to QRNGIS server."));
}

TEST_P(Accounts, AServerRestartedUnderOpenWindowsIsConnectedAgainUnseen) {
    if (!postgres) GTEST_SKIP() << "a file has no connection to lose";
    const std::string content = "[Project]\r\nVersion=1\r\n[Layer 1]\nPath=" + test::sample("states.shp").string();
    os::writeFile(folder / "Desktop_a.ttkgp", content);
    useLogin("ann", "Secret");
    start();
    choose("menuItemOpenServerProject");
    QWidget& projects = form("TfrmProjectManager");
    QWidget& accounts = manageAsStaff();

    postgres->restart();
    test::enter(accounts, "cmbSortField", "username");
    EXPECT_THAT(column(accounts, "DBGrid1", 3), ElementsAre("Ann", "Bob", "Bob again"));
    postgres->restart();
    dialogs.choices = {{folder / "Desktop_a.ttkgp"}};
    test::click(projects, "bbtnUploadProjectFile");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("OK"));
    postgres->restart();
    test::click(projects, "bbtnSelect");
    EXPECT_THAT(layerNames(), ElementsAre("states"));
    EXPECT_THAT(dialogs.messages, IsEmpty());

    postgres.reset();
    test::enter(accounts, "cmbSortField", "email");
    EXPECT_THAT(dialogs.messages, ElementsAre(unreachable));
}

/// Through a relay that stops passing bytes, as a server does that has stopped or whose network has.
class Stalls : public Accounts {
protected:
    /// Runs `step` while the relay holds what follows `text` and `more` bytes; it must end in `message` within
    /// `limit`. Then the relay lets the bytes pass, and the same step must work.
    void expectStallEnds(const std::function<void()>& step, const std::string& text, std::size_t more,
                         std::vector<QString> message, std::chrono::seconds limit) {
        dialogs.takeMessages();
        text.empty() ? relay->stall() : relay->stallAfter(text, more);
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(dialogs.takeMessages(), message);
        EXPECT_LT(took, limit + std::chrono::seconds(2));
        relay->resume();
    }
};

INSTANTIATE_TEST_SUITE_P(On, Stalls, testing::Values("Relayed"), [](const auto& info) { return info.param; });

constexpr auto windowLimit = AccountServer::answerLimit;
const QString signInFailed =
    "Error. Cannot connect to the server for \"user check access.\rPlease check your security settings.";

TEST_P(Stalls, BeforeAndDuringTheSignIn) {
    for (const std::string text : {"", "t_user"}) {
        expectStallEnds([&] { useLogin("ann", "Secret"); }, text, 0, {signInFailed},
                        text.empty() ? std::chrono::seconds(2) : windowLimit);
        EXPECT_EQ(status(StatusPanel::Count), "");
    }
    useLogin("ann", "Secret");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("Hello! Ann!\rSuccessfully logged in (9)."));
}

TEST_P(Stalls, TheStartUpGoesOnAfterAFewSeconds) {
    useLogin("bob", "pw");
    for (const std::string text : {"", "t_user"}) {
        expectStallEnds([&] { start(); }, text, 0, {}, std::chrono::seconds(3));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(status(StatusPanel::Count), "");
    }

    // Another session that holds the table locked keeps the server answering nothing.
    QSqlDatabase locking = database->database();
    ASSERT_TRUE(locking.transaction());
    database->run("LOCK TABLE t_user");
    const auto started = std::chrono::steady_clock::now();
    start();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    locking.commit();
    EXPECT_EQ(status(StatusPanel::Count), "");
    EXPECT_THAT(dialogs.messages, IsEmpty());

    start();
    EXPECT_TRUE(status(StatusPanel::Count).startsWith("Bob (level:1)"));
}

TEST_P(Stalls, DuringTheProjectListAndTheTransfers) {
    useLogin("ann", "Secret");
    start();
    expectStallEnds([&] { choose("menuItemOpenServerProject"); }, "t_project", 0,
                    {"Error. Cannot connect to the server for \"server project\" access.\r"
                     "Please check your security settings."},
                    windowLimit);
    QWidget& projects = form("TfrmProjectManager");
    projects.close();
    choose("menuItemOpenServerProject");
    EXPECT_THAT(column(projects, "DBGrid1", 2), ElementsAre("First", "Second"));

    // Big enough to stall in the middle, with bytes that a text would lose.
    const std::string content = "[Project]\r\nVersion=1\r\n;" + std::string("\0\xFF", 2) + std::string(8 << 20, 'x') +
                                "\n[Layer 1]\nPath=" + test::sample("states.shp").string();
    const os::Path file = folder / "Desktop_a.ttkgp";
    os::writeFile(file, content);
    const auto upload = [&] {
        dialogs.choices = {{file}};
        test::click(projects, "bbtnUploadProjectFile");
    };
    expectStallEnds(upload, "t_userfile", 1 << 20, {"upload error\r" + QString(file.c_str())}, windowLimit);
    // The server gives up the half-sent row once the relay passes on that its client has gone.
    for (int wait = 0; wait < 50 && stored("SELECT COUNT(*) FROM pg_stat_activity WHERE query LIKE 'INSERT%'").toInt();
         ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM t_userfile").toInt(), 0);
    upload();
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("OK"));
    EXPECT_EQ(stored("SELECT LENGTH(FILEBIN) FROM t_userfile").toInt(), int(content.size()));

    expectStallEnds([&] { test::click(projects, "bbtnSelect"); }, "SELECT FILEBIN", 100000,
                    {"failed download project file."}, windowLimit);
    test::click(projects, "bbtnSelect");
    EXPECT_THAT(layerNames(), ElementsAre("states"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_P(Stalls, AServerKilledDuringATransferGetsTheStepsMessage) {
    useLogin("ann", "Secret");
    start();
    choose("menuItemOpenServerProject");
    QWidget& projects = form("TfrmProjectManager");
    const std::string content = "[Project]\r\nVersion=1\r\n;" + std::string(4 << 20, 'x') +
                                "\n[Layer 1]\nPath=" + test::sample("states.shp").string();
    const os::Path file = folder / "Desktop_a.ttkgp";
    os::writeFile(file, content);
    const auto upload = [&] {
        dialogs.choices = {{file}};
        test::click(projects, "bbtnUploadProjectFile");
    };
    dialogs.takeMessages();
    relay->cutAfter("t_userfile", 1 << 20);
    upload();
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("upload error\r" + QString(file.c_str())));
    EXPECT_TRUE(test::eventually(
        [&] { return stored("SELECT COUNT(*) FROM pg_stat_activity WHERE query LIKE 'INSERT%'").toInt() == 0; }));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM t_userfile").toInt(), 0);

    upload();
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("OK"));
    relay->cutAfter("SELECT FILEBIN", 100000);
    const QStringList before = layerNames();
    test::click(projects, "bbtnSelect");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("failed download project file."));
    EXPECT_EQ(layerNames(), before);
    test::click(projects, "bbtnSelect");
    EXPECT_THAT(layerNames(), ElementsAre("states"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_P(Stalls, ATransferTellsHowFarItHasCome) {
    AccountServer server(workspace().settings().deployment.accountServer);
    ASSERT_TRUE(server.ConnectAccountServer());
    const std::string content(32 << 20, '\xFF');
    os::writeFile(folder / "big.ttkgp", content);
    for (const std::string step : {"INSERT", "SELECT FILEBIN"}) {
        // Held after a few megabytes, until the program has seen a part of the bytes go.
        relay->stallAfter(step, 2 << 20);
        bool partly = false;
        qint64 last = -1;
        const AccountServer::Progress progress = [&](qint64 done, qint64 whole) {
            EXPECT_EQ(whole, qint64(content.size()));
            EXPECT_GE(done, last);
            last = done;
            if (done > 0 && done < whole && !std::exchange(partly, true)) relay->resume();
        };
        if (step == "INSERT") {
            EXPECT_TRUE(server.upload(folder / "big.ttkgp", progress));
        } else {
            EXPECT_EQ(server.download("big.ttkgp", progress).value().size(), qsizetype(content.size()));
        }
        EXPECT_TRUE(partly) << step;
        EXPECT_EQ(last, qint64(content.size()));
    }
}

TEST_P(Stalls, DuringAnAccountListing) {
    QWidget& management = manageAsStaff();
    expectStallEnds([&] { test::enter(management, "cmbSortField", "email"); }, "FROM t_user", 0, {unreachable},
                    windowLimit);
    EXPECT_TRUE(management.isVisible());
    test::enter(management, "cmbSortField", "username");
    EXPECT_THAT(column(management, "DBGrid1", 3), ElementsAre("Ann", "Bob", "Bob again"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST(AccountServer, GivesUpWithinTwoSecondsWhateverTheAddress) {
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const int nothing = closed.serverPort();
    closed.close();
    const struct {
        sql::Dialect dialect;
        int port;
        const char* instance;
    } cases[] = {
        {sql::Dialect::PostgreSQL, silent.serverPort(), ""},
        {sql::Dialect::SqlServer, silent.serverPort(), ""},
        {sql::Dialect::SqlServer, nothing, ""},
        // Nobody answers for the instance's port.
        {sql::Dialect::SqlServer, 0, "SQLEXPRESS"},
        {sql::Dialect::SqlServer, sql::Server::noNumber, "SQLEXPRESS"},
        {sql::Dialect::PostgreSQL, sql::Server::noNumber, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(AccountServer({c.dialect, "127.0.0.1", c.port, c.instance, "QRN", "user", "password"})
                         .ConnectAccountServer());
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(c.port == sql::Server::noNumber ? 100 : 2200));
    }
}

TEST(Deployment, APortThatIsNoNumberIsNoPort) {
    const test::TemporaryFolder folder;
    for (const auto& [text, port] : {std::pair("", 0),
                                     {"1433", 1433},
                                     {" 5432 ", 5432},
                                     {"14x", sql::Server::noNumber},
                                     {"70000", sql::Server::noNumber},
                                     {"-1", sql::Server::noNumber}}) {
        os::writeFile(folder / "deployment.ini", std::string("[AccountServer]\nProvider=SQLOLEDB.1\nPort=") + text);
        EXPECT_EQ(Deployment::load(folder.path()).accountServer.port, port) << text;
    }
}

using ProtectedPassword = test::MainWindowTest;

TEST_F(ProtectedPassword, OneProtectedForAnotherUserIsToldAndCanBeTypedAgain) {
    const auto stored = [&] {
        return QString::fromStdString(
            os::IniFile::load(installation / "deployment.ini").get("AccountServer", "Password"));
    };
    setIni("deployment.ini", "AccountServer", "Password", "p;w");
    start();
    ASSERT_TRUE(stored().startsWith("protected:"));

    test::TemporaryFolder otherHome;
    const std::string home = getenv("HOME");
    setenv("HOME", otherHome.path().c_str(), 1);
    const auto back = qScopeGuard([&] { setenv("HOME", home.c_str(), 1); });
    start();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    for (const char* part : {"Password in [AccountServer] of ", "deployment.ini can't be read",
                             "another user's key, or its key is lost", "in the clear, as Password=..."})
        EXPECT_TRUE(dialogs.messages[0].contains(part)) << dialogs.messages[0].toStdString();
    EXPECT_EQ(workspace().settings().deployment.accountServer.password, "");

    dialogs.takeMessages();
    setIni("deployment.ini", "AccountServer", "Password", "p;w");
    start();
    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_EQ(workspace().settings().deployment.accountServer.password, "p;w");
    EXPECT_TRUE(stored().startsWith("protected:"));
}

using GroupEditor = test::MainWindowTest;

TEST_F(GroupEditor, ReplacesTheGroups) {
    start();
    choose("menuItemGroupEditor");
    test::enter(form("TfrmCreateGroup"), "Memo1", "Mine=states\n");
    test::click(form("TfrmCreateGroup"), "bbtnStart");
    EXPECT_THAT(map().hierarchy().toLines(), ElementsAre("Mine=states"));
    for (const char* name : {"TfrmCreateGroup", "TfrmAccountManagement"})
        EXPECT_TRUE(form(name).windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << name;
}

}  // namespace
}  // namespace qrngis
