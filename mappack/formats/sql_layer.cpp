#include "mappack/formats/sql_layer.h"

#include <QRegularExpression>

#include "mappack/formats/files.h"
#include "mappack/formats/side_files.h"
#include "mappack/formats/sql_store.h"

namespace mappack {

namespace {

/// The value of a key in "Key=Value;Key=Value". A value in double quotes may hold semicolons.
QString connectionValue(const QString& connection, const QString& key) {
    static const QRegularExpression kEntry(R"re(([^=;]+)=\s*(?:"((?:[^"]|"")*)"|([^;]*)))re");
    for (const QRegularExpressionMatch& entry : kEntry.globalMatch(connection)) {
        if (entry.captured(1).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return entry.hasCaptured(2) ? entry.captured(2).replace("\"\"", "\"") : entry.captured(3).trimmed();
    }
    return {};
}

/// The Data Source is the host, then perhaps "\instance", then perhaps ",port".
sql::Server serverOf(const ConnectionFile& file) {
    const QString dialect = file.required("Dialect");
    if (dialect.toUpper() != u"MSSQL") throw Error(QString("There is no driver for the dialect %1.").arg(dialect));
    const QString connection = file.required("ADO");
    const QString source = connectionValue(connection, "Data Source");
    const QString machine = source.section(',', 0, 0);
    const bool postgres = connectionValue(connection, "Provider").startsWith("PostgreSQL", Qt::CaseInsensitive);
    return {.dialect = postgres ? sql::Dialect::PostgreSQL : sql::Dialect::SqlServer,
            .host = machine.section('\\', 0, 0),
            .port = source.section(',', 1).section('\\', 0, 0).toInt(),
            .instance = machine.section('\\', 1),
            .catalog = connectionValue(connection, "Initial Catalog"),
            .user = connectionValue(connection, "User ID"),
            .password = connectionValue(connection, "Password")};
}

}  // namespace

SqlLayer::SqlLayer(const QString& connectionFile) : file_(connectionFile) { setPath(file_.path()); }

void SqlLayer::load(const Progress& progress) {
    SqlStore::Content content = namingFile("open", path(), [&] { return openStore(false).read(progress); });
    AttributeTable& table = content.data.attributes;
    std::vector<Field> named = table.fields();
    applyFieldFile(named, path() + ".fld");
    for (int field = 0; field < std::ssize(named); ++field) table.redefineField(field, named[field]);

    if (content.system.isKnown()) setCoordinateSystem(content.system);
    setDefaultShapeType(content.type);
    const bool sameRows = !shapesChanged() && content.data.uids == data().uids;
    setStoredData(std::move(content.data), sameRows);
}

bool SqlLayer::applyStoredStyle(const QString& name) {
    return namingFile("open", path(), [&] {
        const std::optional<QString> text = openStore(false).readStyle(name);
        if (text) setStyle(styleFromText(*text, style()));
        return text.has_value();
    });
}

void SqlLayer::save() {
    if (!isModified()) return;
    namingFile("save", path(), [&] { openStore(true).update(*this, storedData(), storedRowCount()); });
    load({});
}

TGIS_LayerSqlSqlite::TGIS_LayerSqlSqlite(const QString& connectionFile, const Progress& progress)
    : SqlLayer(connectionFile) {
    load(progress);
}

SqlStore TGIS_LayerSqlSqlite::openStore(bool forWriting) const {
    const sql::OpenMode mode = forWriting ? sql::OpenMode::ReadWrite : sql::OpenMode::ReadOnly;
    return {sql::Connection::toSqlite(toPath(databasePath()), mode), tableSetName()};
}

TGIS_LayerSqlAdo::TGIS_LayerSqlAdo(const QString& connectionFile, const Progress& progress) : SqlLayer(connectionFile) {
    load(progress);
}

sql::Server TGIS_LayerSqlAdo::server() const { return serverOf(connectionFile()); }

SqlStore TGIS_LayerSqlAdo::openStore(bool) const { return {sql::Connection::toServer(server()), tableSetName()}; }

void writeSqliteLayer(const QString& databasePath, const QString& name, const TGIS_LayerVector& layer) {
    const auto writeTo = [&](const os::Path& database) {
        SqlStore(sql::Connection::toSqlite(database, sql::OpenMode::Create), name).create(layer);
    };
    namingFile("write", databasePath, [&] {
        if (const auto existing = os::findFile(toPath(databasePath)))
            writeTo(*existing);
        else
            os::replaceFileWith(toPath(databasePath), writeTo);
    });
}

}  // namespace mappack
