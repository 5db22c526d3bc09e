#include "qrngis/query/query_runner.h"

#include <QSqlRecord>

#include "platform/ui/text.h"
#include "qrngis/query/query_text.h"

namespace qrngis {

using namespace mappack;

namespace {

QString SqlLayerTableName(const SqlLayer& layer) { return layer.tableSetName() + "_FEA"; }

QString cellText(const QVariant& cell) {
    if (cell.isNull() || cell.typeId() == QMetaType::QByteArray) return {};
    return cell.typeId() == QMetaType::Double ? floatText(cell.toDouble()) : cell.toString();
}

QueryResult runStatement(const SqlLayer& layer, const sql::Connection& connection, const QString& statement, int limit,
                         const Progress& progress) {
    QSqlQuery answer = connection.run(statement);
    const QSqlRecord header = answer.record();
    const int uidColumn = header.indexOf("UID");
    std::vector<Field> fields;
    fields.reserve(header.count());
    for (int i = 0; i < header.count(); ++i) fields.emplace_back(header.fieldName(i), FieldType::String);

    std::vector<Column> columns(fields.size());
    std::vector<Uid> uids;
    ProgressMeter meter(progress, std::clamp<qint64>(layer.shapeCount(), 1, std::max(limit, 1)));
    // A comment at the end of the condition would hide the statement's own limit.
    for (Row row = 0; row < Row(limit) && connection.next(answer); ++row) {
        Uid uid = 0;
        for (int i = 0; i < header.count(); ++i) {
            const QVariant cell = answer.value(i);
            if (i == uidColumn) uid = cell.toLongLong();
            columns[i].resize(row + 1);
            columns[i].setText(row, cellText(cell).toStdString());
        }
        uids.push_back(uid);
        meter.report(row);
    }
    return {layer.name(), {std::move(fields), std::move(columns), uids.size()}, uids};
}

}  // namespace

QueryResult RunAttributeLoopQuery(const TGIS_LayerVector& layer, const Query& query, const Progress& progress) {
    const std::vector<Uid> uids = layer.find({.condition = query.condition, .limit = size_t(query.limit)}, progress);
    return {layer.name(), layer.data().attributes.subset(layer.rowsOf(uids)), uids};
}

QueryResult RunSqliteQuery(const TGIS_LayerSqlSqlite& layer, const Query& query, const Progress& progress) {
    return runStatement(layer, sql::Connection::toSqlite(ui::toPath(layer.databasePath())),
                        BuildSqliteSelect(SqlLayerTableName(layer), query.limit, query.condition), query.limit,
                        progress);
}

QueryResult RunSqlServerQuery(const TGIS_LayerSqlAdo& layer, const sql::Server& accountServer, const Query& query,
                              const Progress& progress) {
    sql::Server server = accountServer.dialect == sql::Dialect::SQLite ? layer.server() : accountServer;
    server.catalog = layer.server().catalog;
    const auto build = server.dialect == sql::Dialect::PostgreSQL ? buildPostgresSelect : BuildTopSelect;
    return runStatement(layer, sql::Connection::toServer(server),
                        build(SqlLayerTableName(layer), query.limit, query.condition), query.limit, progress);
}

}  // namespace qrngis
