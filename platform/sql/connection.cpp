#include "platform/sql/connection.h"

#include <QSqlError>
#include <QUuid>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/os/sockets.h"

namespace sql {

/// Ends the connection's sockets when a call has gone its limit with no byte moving. The drivers wait on a server
/// as long as its connection stays open, and one that has stopped, or a network that has, keeps it open.
class Watchdog {
public:
    Watchdog(std::vector<os::TcpSocket> sockets, std::chrono::milliseconds limit)
        : sockets_(std::move(sockets)), limit_(limit), thread_([this](std::stop_token stop) { watch(stop); }) {}

    void setLimit(std::chrono::milliseconds limit) {
        const std::scoped_lock lock(mutex_);
        limit_ = limit;
    }
    std::chrono::milliseconds limit() const {
        const std::scoped_lock lock(mutex_);
        return limit_;
    }

    /// Cheap enough for each row of a result: the watch wakes only when it has gone idle.
    void arm() {
        bool idle = false;
        {
            const std::scoped_lock lock(mutex_);
            armed_ = true;
            cut_ = false;
            ++call_;
            callStart_ = std::chrono::steady_clock::now();
            idle = !watching_;
        }
        if (idle) wake_.notify_one();
    }
    /// Whether the connection was ended during the call.
    bool disarm() {
        const std::scoped_lock lock(mutex_);
        armed_ = false;
        return cut_;
    }

    std::int64_t traffic() const {
        std::int64_t total = 0;
        for (const os::TcpSocket& socket : sockets_) total += os::trafficOf(socket.descriptor);
        return total;
    }

private:
    /// Looks once a tick while calls come, and goes idle after a tick in which none was under way or began.
    void watch(const std::stop_token& stop) {
        constexpr std::chrono::milliseconds tick(50);
        std::unique_lock lock(mutex_);
        for (;;) {
            watching_ = false;
            if (!wake_.wait(lock, stop, [this] { return armed_; })) return;
            watching_ = true;
            std::int64_t seen = traffic();
            auto moved = std::chrono::steady_clock::now();
            unsigned lastCall = call_;
            std::optional<unsigned> cutCall;
            while (!wake_.wait_for(lock, stop, tick, [] { return false; }) && !stop.stop_requested()) {
                if (!armed_ && call_ == lastCall) break;
                lastCall = call_;
                if (const std::int64_t now = traffic(); now != seen) {
                    seen = now;
                    moved = std::chrono::steady_clock::now();
                }
                // The start of a call counts as a byte moving.
                moved = std::max(moved, callStart_);
                if (!armed_ || cutCall == call_ || std::chrono::steady_clock::now() - moved < limit_) continue;
                // A driver that has dropped its connection may have closed the descriptor, and it may be another's
                // now.
                for (const os::TcpSocket& socket : sockets_)
                    if (os::peerPortOf(socket.descriptor) == socket.peerPort) os::cutConnection(socket.descriptor);
                cut_ = true;
                cutCall = call_;
            }
            if (stop.stop_requested()) return;
        }
    }

    const std::vector<os::TcpSocket> sockets_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::chrono::milliseconds limit_;
    bool armed_ = false;
    bool cut_ = false;
    unsigned call_ = 0;
    std::chrono::steady_clock::time_point callStart_;
    /// The watch looks once a tick; otherwise a new call has to wake it.
    bool watching_ = false;
    std::jthread thread_;
};

namespace {

QString odbcValue(QString value) { return '{' + value.replace('}', "}}") + '}'; }

/// The sockets that opening a connection to `port` added to `before`.
std::vector<os::TcpSocket> newSocketsTo(int port, const std::vector<os::TcpSocket>& before) {
    std::vector<os::TcpSocket> added;
    for (const os::TcpSocket& socket : os::connectedTcpSockets())
        if ((port <= 0 || socket.peerPort == port) &&
            std::ranges::none_of(before, [&](const os::TcpSocket& old) { return old.descriptor == socket.descriptor; }))
            added.push_back(socket);
    return added;
}

/// The port of a SQL Server instance, as its host's browser service tells it. The driver would ask it too, but for as
/// long as sixteen seconds whatever the time-out.
int portOfInstance(const Server& server, std::chrono::milliseconds wait) {
    constexpr int browserPort = 1434;
    constexpr char askForOne = 0x04;
    const std::optional<std::string> reply =
        os::askOverUdp(server.host.toStdString(), browserPort, askForOne + server.instance.toStdString() + '\0', wait);
    if (const int port = reply ? portInBrowserAnswer(*reply, server.instance) : 0) return port;
    throw Error(QString("The SQL Server instance %1 on %2 can't be reached.").arg(server.instance, server.host));
}

}  // namespace

int portInBrowserAnswer(std::string_view answer, const QString& instance) {
    constexpr char reply = 0x05;
    if (answer.size() <= 3 || answer[0] != reply) return 0;
    // "key;value;" pairs, each instance's ending in an empty one.
    for (const QString& entry : QString::fromLatin1(answer.substr(3)).split(";;")) {
        const QStringList words = entry.split(';');
        QMap<QString, QString> values;
        for (int i = 0; i + 1 < words.size(); i += 2) values[words[i].toLower()] = words[i + 1];
        if (values.value("instancename").compare(instance, Qt::CaseInsensitive) != 0) continue;
        if (const int port = values.value("tcp").toInt(); port > 0 && port < 65536) return port;
    }
    return 0;
}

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

Connection::Connection(Dialect dialect, const QString& source, const QString& options, const QString& password,
                       int serverPort)
    : dialect_(dialect), name_(QUuid::createUuid().toString()), password_(password) {
    QSqlError error;
    {
        const bool server = dialect != Dialect::SQLite;
        const std::vector<os::TcpSocket> before = server ? os::connectedTcpSockets() : std::vector<os::TcpSocket>();
        QSqlDatabase opened = QSqlDatabase::addDatabase(server ? "QODBC" : "QSQLITE", name_);
        opened.setDatabaseName(source);
        opened.setConnectOptions(options);
        if (opened.open()) {
            if (server) watchdog_ = std::make_unique<Watchdog>(newSocketsTo(serverPort, before), defaultAnswerLimit);
            return;
        }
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
    if (server.port == Server::noNumber || server.port > 65535)
        throw Error(QString("The port of the server %1 is no number.").arg(server.host));
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::milliseconds budget = std::chrono::seconds(timeoutSeconds);
    Server reached = server;
    if (server.dialect == Dialect::SqlServer && server.port == 0 && !server.instance.isEmpty())
        reached.port = portOfInstance(server, budget);
    // The driver takes whole seconds.
    const auto left = std::chrono::ceil<std::chrono::seconds>(budget - (std::chrono::steady_clock::now() - start));
    const int seconds = int(std::max<std::int64_t>(1, left.count()));
    return {reached.dialect, connectionString(reached, seconds), QString("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(seconds),
            reached.password, reached.port};
}

Connection::Connection(Connection&& other) noexcept { *this = std::move(other); }

Connection& Connection::operator=(Connection&& other) noexcept {
    std::swap(dialect_, other.dialect_);
    name_.swap(other.name_);
    password_.swap(other.password_);
    watchdog_.swap(other.watchdog_);
    std::swap(timedOut_, other.timedOut_);
    return *this;
}

Connection::~Connection() {
    watchdog_.reset();
    if (!name_.isEmpty()) QSqlDatabase::removeDatabase(name_);
}

template <typename Call>
auto Connection::watched(Call call) const {
    if (!watchdog_) return call();
    watchdog_->arm();
    const auto result = call();
    timedOut_ = watchdog_->disarm();
    return result;
}

void Connection::setAnswerLimit(std::chrono::milliseconds limit) {
    if (watchdog_) watchdog_->setLimit(limit);
}

std::int64_t Connection::traffic() const { return watchdog_ ? watchdog_->traffic() : 0; }

QSqlQuery Connection::run(const QString& statement, const QVariantList& values) const {
    if (!values.isEmpty()) {
        QSqlQuery query = prepare(statement);
        run(query, values);
        return query;
    }
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!watched([&] { return query.exec(statement); })) fail(query.lastError());
    return query;
}

QSqlQuery Connection::prepare(const QString& statement) const {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!watched([&] { return query.prepare(statement); })) fail(query.lastError());
    return query;
}

void Connection::run(QSqlQuery& prepared, const QVariantList& values) const {
    for (int i = 0; i < values.size(); ++i) prepared.bindValue(i, values[i]);
    if (!watched([&] { return prepared.exec(); })) fail(prepared.lastError());
}

bool Connection::next(QSqlQuery& query) const {
    if (watched([&] { return query.next(); })) return true;
    if (query.lastError().isValid()) fail(query.lastError());
    return false;
}

void Connection::transaction(const std::function<void()>& work) const {
    QSqlDatabase opened = database();
    if (!watched([&] { return opened.transaction(); })) fail(opened.lastError());
    try {
        work();
        if (!watched([&] { return opened.commit(); })) fail(opened.lastError());
    } catch (...) {
        watched([&] { return opened.rollback(); });
        throw;
    }
}

QStringList Connection::tables() const {
    return watched([&] { return database().tables(); });
}

bool Connection::answers() const try {
    QSqlQuery query = run("SELECT 1");
    return next(query);
} catch (const Error&) {
    return false;
}

void Connection::fail(const QSqlError& error) const {
    if (std::exchange(timedOut_, false))
        throw Error(QString("The server gave no answer for %1 seconds.")
                        .arg(std::chrono::duration_cast<std::chrono::seconds>(watchdog_->limit()).count()),
                    true);
    QString text = (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
    if (!password_.isEmpty()) text.replace(password_, "***");
    throw Error(text.isEmpty() ? "The database gave no answer." : text);
}

}  // namespace sql
