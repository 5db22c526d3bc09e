#include "qrngis/account/account_server.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlRecord>
#include <mutex>
#include <thread>

#include "platform/os/replace.h"
#include "platform/ui/text.h"

namespace qrngis {
namespace {

void createDatabase(const os::Path& file) {
    QFile schema(":/qrngis/account/resources/accounts.sql");
    schema.open(QIODevice::ReadOnly);
    const QStringList statements = QString(schema.readAll()).trimmed().split(';', Qt::SkipEmptyParts);
    const auto write = [&](const os::Path& staged) {
        const auto database = sql::Connection::toSqlite(staged, sql::OpenMode::Create);
        database.transaction([&] {
            for (const QString& statement : statements) database.run(statement);
        });
    };
    // It holds the passwords; in an installation that several users share, all of them sign in through it.
    os::replaceFileWith(file, write,
                        os::isSharedFolder(file.parent_path()) ? os::Readers::Unchanged : os::Readers::OwnerOnly);
}

/// The numbers in a `timeText`, which compare as the times do.
std::vector<int> numbersOf(const QString& time) {
    std::vector<int> numbers;
    for (const QString& number : time.split(QRegularExpression("\\D+"), Qt::SkipEmptyParts))
        numbers.push_back(number.toInt());
    return numbers;
}

}  // namespace

QVariant Rows::at(int row, const QString& column) const {
    for (int i = 0; i < columns.size() && row >= 0 && row < std::ssize(values); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0) return values[size_t(row)][i];
    return {};
}

QString timeText(const QDateTime& time) {
    const auto separator = [](const QString& format, const char* pattern, const char* usual) {
        const QString found = QRegularExpression(pattern).match(format).captured();
        return found.isEmpty() ? usual : found;
    };
    const QString date = separator(QLocale().dateFormat(QLocale::ShortFormat), "[-./]", "/");
    const QString clock = separator(QLocale().timeFormat(QLocale::ShortFormat), "[.:]", ":");
    return time.toString(QString("yyyy%1M%1d hh%2mm%2ss").arg(date, clock));
}

bool AccountServer::ConnectAccountServer() { return open(); }

bool AccountServer::open() const {
    connection_.reset();
    try {
        if (address_.dialect == sql::Dialect::SQLite) {
            const os::Path file = ui::toPath(address_.catalog);
            if (!os::findFile(file)) createDatabase(file);
            connection_ = sql::Connection::toSqlite(file, sql::OpenMode::ReadWrite);
            // SQLite reads the file only when asked: a damaged one would otherwise pass for a server that answers.
            connection_->run("SELECT 1 FROM t_user WHERE 1 = 0");
        } else if (!address_.host.isEmpty()) {
            connection_ = sql::Connection::toServer(address_);
        }
    } catch (const std::runtime_error&) {
        connection_.reset();
    }
    if (connection_) connection_->setAnswerLimit(answerLimit_);
    return connection_.has_value();
}

void AccountServer::setAnswerLimit(std::chrono::milliseconds limit) {
    answerLimit_ = limit;
    if (connection_) connection_->setAnswerLimit(limit);
}

bool AccountServer::lost(const sql::Error& error) const {
    return error.timedOut() || (address_.dialect != sql::Dialect::SQLite && !connection_->answers());
}

void AccountServer::attempt(const std::function<void(const sql::Connection&)>& step) const {
    for (int attempt = 1;; ++attempt) {
        if (!connection_ && !open()) throw Unreachable();
        try {
            return step(*connection_);
        } catch (const sql::Error& error) {
            if (!lost(error)) throw;
            connection_.reset();
            // A server that has stopped answering would only keep the user waiting again.
            if (error.timedOut() || attempt == 2) throw Unreachable();
        }
    }
}

Rows AccountServer::read(const QString& query, const QVariantList& values) const {
    Rows rows;
    attempt([&](const sql::Connection& connection) {
        rows = {};
        QSqlQuery result = connection.run(query, values);
        const QSqlRecord record = result.record();
        for (int i = 0; i < record.count(); ++i) rows.columns << record.fieldName(i);
        while (connection.next(result)) {
            QVariantList& row = rows.values.emplace_back();
            for (int i = 0; i < record.count(); ++i) row << result.value(i);
        }
    });
    return rows;
}

std::optional<User> AccountServer::MatchUserRow(const QString& id, const QString& password) const {
    if (id.isEmpty() || password.isEmpty()) return std::nullopt;
    const Rows rows = read(
        "SELECT userid, email, password, username, code, userlevel FROM t_user WHERE (userid = ? OR email = ?) AND "
        "password = ? ORDER BY ID",
        {id, id, password});
    // The server's collation may ignore case and trailing blanks.
    for (int row = 0; row < std::ssize(rows.values); ++row) {
        const auto text = [&](const char* column) { return rows.at(row, column).toString(); };
        if ((text("userid") == id || text("email") == id) && text("password") == password)
            return User{text("username"), text("code"), rows.at(row, "userlevel").toInt()};
    }
    return std::nullopt;
}

Rows AccountServer::projects(const QString& userCode) const {
    return read(
        "SELECT code, usercode, projectname FROM t_project WHERE usercode = ? AND desktop = 1 ORDER BY sortkey, code",
        {userCode});
}

std::optional<QByteArray> AccountServer::download(const QString& fileName, const Progress& progress) const {
    const QString length = address_.dialect == sql::Dialect::SqlServer ? "DATALENGTH(FILEBIN)" : "LENGTH(FILEBIN)";
    const Rows uploads = read("SELECT DATERECORD, " + length + " FROM t_userfile WHERE FILENAME = ?", {fileName});
    const QVariantList* newest = nullptr;
    for (const QVariantList& upload : uploads.values)
        if (!newest || numbersOf(upload[0].toString()) >= numbersOf((*newest)[0].toString())) newest = &upload;
    if (!newest || (*newest)[1].isNull()) return std::nullopt;

    QVariant content;
    transfer(
        [&](const sql::Connection& connection) {
            QSqlQuery query = connection.run("SELECT FILEBIN FROM t_userfile WHERE FILENAME = ? AND DATERECORD = ?",
                                             {fileName, (*newest)[0]});
            if (connection.next(query)) content = query.value(0);
        },
        (*newest)[1].toLongLong(), progress);
    return content.isNull() ? std::nullopt : std::optional(content.toByteArray());
}

bool AccountServer::upload(const os::Path& file, const Progress& progress) const {
    if (!os::findFile(file)) return false;
    const QByteArray content = QByteArray::fromStdString(os::readFile(file));
    const QVariantList values{ui::toText(file.filename()), timeText(QDateTime::currentDateTime()),
                              timeText(QFileInfo(ui::toText(file)).lastModified()), content};
    // One statement: the server keeps the whole file or none of it.
    transfer(
        [&](const sql::Connection& connection) {
            connection.run("INSERT INTO t_userfile (FILENAME, DATERECORD, TIMESTAMP, FILEBIN) VALUES (?, ?, ?, ?)",
                           values);
        },
        content.size(), progress);
    return true;
}

void AccountServer::transfer(const std::function<void(const sql::Connection&)>& work, qint64 whole,
                             const Progress& progress) const {
    // A file has nothing to wait for.
    if (address_.dialect == sql::Dialect::SQLite) return attempt(work);

    std::mutex mutex;
    const sql::Connection* moving = nullptr;  // while the work runs
    qint64 before = 0;
    bool connected = false;
    bool lost = false;
    std::atomic<bool> done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        std::optional<sql::Connection> connection;
        try {
            connection = sql::Connection::toServer(address_);
            connection->setAnswerLimit(answerLimit_);
            {
                const std::scoped_lock lock(mutex);
                moving = &*connection;
                before = connection->traffic();
                connected = true;
            }
            const auto gone = qScopeGuard([&] {
                const std::scoped_lock lock(mutex);
                moving = nullptr;
            });
            work(*connection);
        } catch (...) {
            failure = std::current_exception();
            // A server that died or restarted meanwhile; not tried again, as it may have kept what was sent.
            lost = connection && !connection->answers();
        }
        done = true;
    });
    for (qint64 moved = 0; progress && !done;) {
        {
            const std::scoped_lock lock(mutex);
            if (moving) moved = std::clamp<qint64>(moving->traffic() - before, 0, whole);
        }
        progress(moved, whole);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    worker.join();
    if (!failure) return progress ? progress(whole, whole) : void();
    try {
        std::rethrow_exception(failure);
    } catch (const sql::Error& error) {
        if (error.timedOut() || !connected || lost) throw Unreachable();
        throw;
    }
}

Rows AccountServer::accounts(const AccountListing& listing) const {
    QString query = "SELECT " + accountColumns.join(", ") + " FROM t_user";
    QVariantList values;
    if (!listing.keyword.isEmpty()) {
        const QString like = address_.dialect == sql::Dialect::PostgreSQL ? "ILIKE ? ESCAPE '!'" : "LIKE ? ESCAPE '!'";
        query += QString(" WHERE code %1 OR username %1 OR email %1 OR memo %1").arg(like);
        values.fill('%' + QString(listing.keyword).replace(QRegularExpression("([!%_[])"), "!\\1") + '%', 4);
    }
    if (sortFields.contains(listing.sortField))
        query += QString(" ORDER BY %1 %2, id %2").arg(listing.sortField, listing.descending ? "DESC" : "ASC");
    return read(query, values);
}

void AccountServer::updateAccount(const QVariant& id, const QMap<QString, QString>& changes) const {
    static const QStringList textColumns{"code", "password", "username", "email", "memo"};
    QStringList assignments;
    QVariantList values;
    for (const QString& column : accountColumns) {
        if (!changes.contains(column)) continue;
        const bool isNull = changes[column].isEmpty() && !textColumns.contains(column);
        assignments << column + (isNull ? " = NULL" : " = ?");
        if (!isNull) values << changes[column];
    }
    values << id;
    int changed = 0;
    attempt([&](const sql::Connection& connection) {
        changed =
            connection.run("UPDATE t_user SET " + assignments.join(", ") + " WHERE id = ?", values).numRowsAffected();
    });
    if (changed == 0) throw sql::Error("The account is no longer on the server.");
}

Rows AccountServer::rowsOfAccount(const QString& table, const QString& code, const QString& email) const {
    if (!managementTables.contains(table)) return {};
    const QString all = "SELECT * FROM " + table;
    const QStringList columns = read(all + " WHERE 1 = 0").columns;
    if (columns.contains("usercode", Qt::CaseInsensitive)) return read(all + " WHERE usercode = ?", {code});
    return columns.contains("userid", Qt::CaseInsensitive) ? read(all + " WHERE userid = ?", {email}) : read(all);
}

}  // namespace qrngis
