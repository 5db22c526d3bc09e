#pragma once

#include <QString>

// The statements behind the query panel. `condition` is the user's own SQL and runs as typed: nothing, what follows a
// WHERE, or "SELECT columns [WHERE ...]" without a FROM. UID is put before a column list that lacks it.

namespace qrngis {

QString BuildSqliteSelect(const QString& table, int limit, const QString& condition);
/// For SQL Server.
QString BuildTopSelect(const QString& table, int limit, const QString& condition);
QString buildPostgresSelect(const QString& table, int limit, const QString& condition);

/// Throws unless `text` is a whole number, 0 or more.
int parseRowLimit(const QString& text);

}  // namespace qrngis
