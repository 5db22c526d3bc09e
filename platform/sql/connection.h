#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <stdexcept>

#include "platform/os/path.h"

namespace sql {

/// Its text is fit for the user, and never holds the connection's password.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
};

enum class Dialect { SQLite, SqlServer, PostgreSQL };
enum class OpenMode { ReadOnly, ReadWrite, Create };

/// A database server reached through ODBC.
struct Server {
    Dialect dialect = Dialect::SqlServer;
    QString host;
    int port = 0;
    QString instance;  ///< SQL Server only, and only asked for when there is no port.
    QString catalog;
    QString user;
    QString password;
};

/// The ODBC connection string of `server`, with every value escaped.
QString connectionString(const Server& server, int timeoutSeconds);

/// `name` in double quotes, as all three dialects take it.
QString quoted(const QString& name);

/// An open connection, for the thread that opened it. Its queries must go before it does. Failures throw Error.
class Connection {
public:
    /// Only OpenMode::Create ever makes a file.
    static Connection toSqlite(const os::Path& file, OpenMode mode = OpenMode::ReadOnly);
    /// Gives up after `timeoutSeconds`.
    static Connection toServer(const Server& server, int timeoutSeconds = 2);

    Connection(Connection&& other) noexcept { *this = std::move(other); }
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

private:
    Connection(Dialect dialect, const QString& source, const QString& options, const QString& password);
    [[noreturn]] void fail(const QSqlError& error) const;

    Dialect dialect_ = Dialect::SQLite;
    QString name_;
    QString password_;
};

}  // namespace sql
