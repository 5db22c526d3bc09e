#pragma once

#include <QStringList>
#include <optional>

#include "platform/sql/connection.h"

namespace qrngis {

struct User {
    QString name;
    QString code;
    int level = 0;
};

/// The result of a query, read whole.
struct Rows {
    QStringList columns;
    std::vector<QVariantList> values;

    /// The value of that row in the column of that name, in any case; null when there is no such row or column.
    QVariant at(int row, const QString& column) const;
};

struct AccountListing {
    QString keyword;    ///< Part of the code, name, address or memo; empty for all accounts.
    QString sortField;  ///< Anything but one of `AccountServer::sortFields` orders nothing.
    bool descending = false;
};

/// The account database (docs/accounts.md). What a user typed reaches it as a parameter only, and every table and
/// column name comes from a fixed list. Failures throw sql::Error, or Unreachable.
///
/// A connection found lost is made again once, and the step run again. A server that stops answering for the answer
/// limit, or that can't be connected to again, throws Unreachable.
class AccountServer {
public:
    class Unreachable : public std::runtime_error {
    public:
        Unreachable()
            : std::runtime_error(
                  "The account server can't be reached; check the network connection and try again later.") {}
    };

    static constexpr std::chrono::seconds answerLimit{10};

    static inline const QStringList sortFields{"code", "username", "email", "userlevel"};
    static inline const QStringList managementTables{"t_project", "t_loginHistory"};
    static inline const QStringList accountColumns{"id",      "code",       "password",   "username",  "email",
                                                   "updated", "signupdate", "expiretime", "userlevel", "memo"};

    explicit AccountServer(const sql::Server& address) : address_(address) {}

    /// Connects anew; false when that fails. A SQLite file is created, with empty tables, when there is none.
    bool ConnectAccountServer();
    /// How long a step may wait with no answer, from now on.
    void setAnswerLimit(std::chrono::milliseconds limit);

    /// The first account whose user id or address is exactly `id`, and whose password is exactly `password`.
    std::optional<User> MatchUserRow(const QString& id, const QString& password) const;

    /// The code, usercode and projectname of the user's projects.
    Rows projects(const QString& userCode) const;
    /// How many of a transfer's bytes have gone so far, of how many.
    using Progress = std::function<void(qint64 done, qint64 whole)>;

    /// The content of the newest upload of that name. From a server, it comes over a connection of its own on another
    /// thread, while this one calls `progress` some twenty times a second.
    std::optional<QByteArray> download(const QString& fileName, const Progress& progress = {}) const;
    /// False when there is no such file. Goes as the download does.
    bool upload(const os::Path& file, const Progress& progress = {}) const;

    /// Has the `accountColumns`.
    Rows accounts(const AccountListing& listing) const;
    /// `changes` are texts by column; an empty number or date becomes null.
    void updateAccount(const QVariant& id, const QMap<QString, QString>& changes) const;
    /// The rows that belong to an account in one of the `managementTables`; none for any other table.
    Rows rowsOfAccount(const QString& table, const QString& code, const QString& email) const;

private:
    bool open() const;
    /// Runs `step`, again over a new connection when the first one was found lost.
    void attempt(const std::function<void(const sql::Connection&)>& step) const;
    bool lost(const sql::Error& error) const;
    /// Runs `work` for a transfer of `whole` bytes, as the download says.
    void transfer(const std::function<void(const sql::Connection&)>& work, qint64 whole,
                  const Progress& progress) const;
    Rows read(const QString& query, const QVariantList& values = {}) const;

    sql::Server address_;
    std::chrono::milliseconds answerLimit_ = answerLimit;
    mutable std::optional<sql::Connection> connection_;
};

/// As in "2026/3/7 09:05:00", with the separators of the user's locale.
QString timeText(const QDateTime& time);

}  // namespace qrngis
