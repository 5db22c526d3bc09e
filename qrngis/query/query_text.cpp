#include "qrngis/query/query_text.h"

#include <QRegularExpression>

#include "platform/sql/connection.h"

namespace qrngis {
namespace {

constexpr auto wordOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

QString tableName(const QString& table) {
    static const QRegularExpression plain(R"(\A[A-Za-z_]\w*\z)");
    return table.contains(plain) ? table : sql::quoted(table);
}

/// The position of the word WHERE outside quotes and parentheses; the text's length when there is none.
qsizetype findWhere(const QString& text) {
    static const QRegularExpression token(R"('[^']*'|"[^"]*"|\[[^\]]*\]|[()]|\b(WHERE)\b)", wordOptions);
    int depth = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
        if (match.hasCaptured(1) && depth == 0) return match.capturedStart();
        depth += (match.captured() == u"(") - (match.captured() == u")");
    }
    return text.size();
}

/// All that follows the word SELECT.
QString selection(const QString& table, const QString& condition, const QString& uid = "UID") {
    static const QRegularExpression select(R"(\ASELECT\b)", wordOptions);
    const QString text = condition.trimmed();
    if (text.isEmpty()) return "* FROM " + table;
    if (!text.contains(select)) return "* FROM " + table + " WHERE " + text;

    const qsizetype where = findWhere(text);
    QString columns = text.first(where).sliced(6);
    if (!columns.contains("UID", Qt::CaseInsensitive)) columns.prepend(uid + ',');
    return columns + " FROM " + table + (where < text.size() ? ' ' + text.sliced(where) : QString());
}

}  // namespace

QString BuildSqliteSelect(const QString& table, int limit, const QString& condition) {
    return "SELECT " + selection(tableName(table), condition) + " limit " + QString::number(limit);
}

QString BuildTopSelect(const QString& table, int limit, const QString& condition) {
    return "SELECT TOP " + QString::number(limit) + ' ' + selection(tableName(table), condition);
}

// PostgreSQL lowers every name that is not quoted.
QString buildPostgresSelect(const QString& table, int limit, const QString& condition) {
    return "SELECT " + selection(sql::quoted(table), condition, sql::quoted("UID")) + " limit " +
           QString::number(limit);
}

int parseRowLimit(const QString& text) {
    bool isNumber = false;
    const int limit = text.toInt(&isNumber);
    if (!isNumber || limit < 0)
        throw std::runtime_error("\"" + text.toStdString() + "\" is not a valid row limit. Set max to a whole number.");
    return limit;
}

}  // namespace qrngis
