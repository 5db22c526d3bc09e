#pragma once

#include "mappack/formats/sql_layer.h"
#include "platform/sql/connection.h"
#include "qrngis/query/query_result.h"

namespace qrngis {

struct Query {
    QString condition;
    int limit = 0;
};

/// Searches the layer in memory, unsaved edits included. Throws mappack::Error for a bad condition.
QueryResult RunAttributeLoopQuery(const mappack::TGIS_LayerVector& layer, const Query& query,
                                  const mappack::Progress& progress = {});

// These two ask the database, and so list what was saved. They throw sql::Error.

/// The file is opened for reading only.
QueryResult RunSqliteQuery(const mappack::TGIS_LayerSqlSqlite& layer, const Query& query,
                           const mappack::Progress& progress = {});
/// Asks the layer's catalog on the account server. An installation without such a server asks the layer's own.
QueryResult RunSqlServerQuery(const mappack::TGIS_LayerSqlAdo& layer, const sql::Server& accountServer,
                              const Query& query, const mappack::Progress& progress = {});

}  // namespace qrngis
