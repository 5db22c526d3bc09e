#include "platform/sql/connection.h"

#include <QSqlError>
#include <QUuid>

namespace sql {
namespace {

QString odbcValue(QString value) { return '{' + value.replace('}', "}}") + '}'; }

}  // namespace

QString connectionString(const Server& server, int timeoutSeconds) {
    const bool postgres = server.dialect == Dialect::PostgreSQL;
    // Both drivers take braces off a password, but not off every value: use them only where they are needed.
    const auto entry = [](const char* key, const QString& value) {
        const bool plain = value == value.trimmed() &&
                           std::ranges::none_of(value, [](QChar c) { return QStringView(u";{}=").contains(c); });
        return QString("%1=%2;").arg(key, plain ? value : odbcValue(value));
    };
    const bool byInstance = !postgres && server.port <= 0 && !server.instance.isEmpty();
    QString text = postgres ? "Driver={PostgreSQL Unicode};" : "Driver={FreeTDS};";
    text += entry("Server", byInstance ? server.host + '\\' + server.instance : server.host);
    if (server.port > 0) text += entry("Port", QString::number(server.port));
    text += entry("Database", server.catalog) + entry("UID", server.user) + "PWD=" + odbcValue(server.password) + ';';
    return text + (postgres ? QString("ByteaAsLongVarBinary=1;BoolsAsChar=0;CommLog=0;pqopt={connect_timeout=%1};")
                                  .arg(timeoutSeconds)
                            : "TDS_Version=7.4;ClientCharset=UTF-8;");
}

QString quoted(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

Connection::Connection(Dialect dialect, const QString& source, const QString& options, const QString& password)
    : dialect_(dialect), name_(QUuid::createUuid().toString()), password_(password) {
    QSqlError error;
    {
        QSqlDatabase opened = QSqlDatabase::addDatabase(dialect == Dialect::SQLite ? "QSQLITE" : "QODBC", name_);
        opened.setDatabaseName(source);
        opened.setConnectOptions(options);
        if (opened.open()) return;
        error = opened.lastError();
    }
    QSqlDatabase::removeDatabase(name_);
    fail(error);
}

Connection Connection::toSqlite(const os::Path& file, OpenMode mode) {
    const QString path = QString::fromStdString(absolute(os::resolve(file)));
    if (mode != OpenMode::Create && !os::findFile(file)) throw Error("Cannot open \"" + path + "\": No such file.");
    return {Dialect::SQLite, path, mode == OpenMode::ReadOnly ? "QSQLITE_OPEN_READONLY" : "", {}};
}

Connection Connection::toServer(const Server& server, int timeoutSeconds) {
    return {server.dialect, connectionString(server, timeoutSeconds),
            QString("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeoutSeconds), server.password};
}

Connection& Connection::operator=(Connection&& other) noexcept {
    std::swap(dialect_, other.dialect_);
    name_.swap(other.name_);
    password_.swap(other.password_);
    return *this;
}

Connection::~Connection() {
    if (!name_.isEmpty()) QSqlDatabase::removeDatabase(name_);
}

QSqlQuery Connection::run(const QString& statement, const QVariantList& values) const {
    if (!values.isEmpty()) {
        QSqlQuery query = prepare(statement);
        run(query, values);
        return query;
    }
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(statement)) fail(query.lastError());
    return query;
}

QSqlQuery Connection::prepare(const QString& statement) const {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(statement)) fail(query.lastError());
    return query;
}

void Connection::run(QSqlQuery& prepared, const QVariantList& values) const {
    for (int i = 0; i < values.size(); ++i) prepared.bindValue(i, values[i]);
    if (!prepared.exec()) fail(prepared.lastError());
}

bool Connection::next(QSqlQuery& query) const {
    if (query.next()) return true;
    if (query.lastError().isValid()) fail(query.lastError());
    return false;
}

void Connection::transaction(const std::function<void()>& work) const {
    QSqlDatabase opened = database();
    if (!opened.transaction()) fail(opened.lastError());
    try {
        work();
        if (!opened.commit()) fail(opened.lastError());
    } catch (...) {
        opened.rollback();
        throw;
    }
}

void Connection::fail(const QSqlError& error) const {
    QString text = (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
    if (!password_.isEmpty()) text.replace(password_, "***");
    throw Error(text.isEmpty() ? "The database gave no answer." : text);
}

}  // namespace sql
