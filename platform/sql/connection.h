#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "platform/os/path.h"

namespace sql {

/// Its text is fit for the user, and never holds the connection's password.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text, bool timedOut = false)
        : std::runtime_error(text.toStdString()), timedOut_(timedOut) {}

    /// The server stopped answering, and the connection was given up.
    bool timedOut() const { return timedOut_; }

private:
    bool timedOut_;
};

enum class Dialect { SQLite, SqlServer, PostgreSQL };
enum class OpenMode { ReadOnly, ReadWrite, Create };

/// A database server reached through ODBC.
struct Server {
    Dialect dialect = Dialect::SqlServer;
    /// A port that was given, but as no number or out of range.
    static constexpr int noNumber = -1;

    QString host;
    int port = 0;      ///< 0 for none.
    QString instance;  ///< SQL Server only, and only asked for when there is no port.
    QString catalog;
    QString user;
    QString password;
};

/// The ODBC connection string of `server`, with every value escaped.
QString connectionString(const Server& server, int timeoutSeconds);

/// The TCP port of `instance` in an answer of SQL Server's browser service; 0 when it names none.
int portInBrowserAnswer(std::string_view answer, const QString& instance);

/// `name` in double quotes, as all three dialects take it.
QString quoted(const QString& name);

class Watchdog;

/// An open connection, for the thread that opened it. Its queries must go before it does. Failures throw Error.
///
/// On a server, a call that goes the answer limit without a byte going either way ends the connection and throws an
/// Error that has timed out; a transfer may take as long as its bytes keep moving.
class Connection {
public:
    static constexpr std::chrono::seconds defaultAnswerLimit{15};

    /// Only OpenMode::Create ever makes a file.
    static Connection toSqlite(const os::Path& file, OpenMode mode = OpenMode::ReadOnly);
    /// Gives up connecting after `timeoutSeconds`.
    static Connection toServer(const Server& server, int timeoutSeconds = 2);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    ~Connection();

    Dialect dialect() const { return dialect_; }
    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }

    /// Runs a statement whose "?" marks take `values`. The result reads forward only.
    QSqlQuery run(const QString& statement, const QVariantList& values = {}) const;
    /// For a statement that is run many times.
    QSqlQuery prepare(const QString& statement) const;
    void run(QSqlQuery& prepared, const QVariantList& values) const;
    /// Moves to the next row; unlike QSqlQuery::next it tells a failure from the end.
    bool next(QSqlQuery& query) const;

    /// Commits what `work` did, or rolls it back when `work` throws.
    void transaction(const std::function<void()>& work) const;

    QStringList tables() const;

    /// Whether the database still answers a trivial question.
    bool answers() const;

    void setAnswerLimit(std::chrono::milliseconds limit);
    /// The bytes that went either way on a server's connection so far. Any thread may ask.
    std::int64_t traffic() const;

private:
    Connection(Dialect dialect, const QString& source, const QString& options, const QString& password,
               int serverPort = -1);
    /// `call` under the watch of the answer limit.
    template <typename Call>
    auto watched(Call call) const;
    [[noreturn]] void fail(const QSqlError& error) const;

    Dialect dialect_ = Dialect::SQLite;
    QString name_;
    QString password_;
    std::unique_ptr<Watchdog> watchdog_;
    mutable bool timedOut_ = false;
};

}  // namespace sql
