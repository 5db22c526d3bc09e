#include "mappack/formats/side_files.h"
#include "mappack/formats/sql_store.h"
#include "mappack/formats/wkb.h"
#include "mappack/model/error.h"

namespace mappack {

namespace {

/// A null carries its column's type, which ODBC drivers insist on.
QVariant variantOf(const Column& column, Row row) {
    const Value value = column.value(row);
    const auto typed = [&](const auto& plain) {
        return value.isNull() ? QVariant(QVariant(plain).metaType()) : QVariant(plain);
    };
    switch (column.type()) {
        case FieldType::String: return typed(value.toText());
        case FieldType::Number: return typed(qlonglong{value.toInteger()});
        case FieldType::Float: return typed(value.toDouble());
        case FieldType::Boolean: return typed(value.toBool());
        default: return typed(value.toDate());
    }
}

QString insertion(const QString& table, const QStringList& columns) {
    QStringList names;
    for (const QString& column : columns) names << sql::quoted(column);
    return QString("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(", "), QStringList(columns.size(), "?").join(", "));
}

}  // namespace

QString SqlStore::columnDefinition(const Field& field) const {
    const bool sqlite = connection_.dialect() == sql::Dialect::SQLite;
    const bool sqlServer = connection_.dialect() == sql::Dialect::SqlServer;
    const QString width = QString::number(std::max(field.width, 0));
    const QString name = sql::quoted(field.name) + ' ';
    switch (field.type) {
        case FieldType::String:
            return name + (sqlite ? "VARCHAR(" + width + ')' : sqlServer ? "NVARCHAR(MAX)" : "TEXT");
        case FieldType::Number: return name + (sqlite ? "BIGINT(" + width + ')' : "BIGINT");
        case FieldType::Float:
            return name +
                   (sqlite ? "DOUBLE(" + width + ',' + QString::number(field.decimals) + ')' : "DOUBLE PRECISION");
        case FieldType::Boolean: return name + (sqlServer ? "BIT" : "BOOLEAN");
        default: return name + "DATE";
    }
}

void SqlStore::create(const TGIS_LayerVector& layer) const {
    QStringList columns{"UID INTEGER PRIMARY KEY"};
    for (const Field& field : layer.fields()) {
        if (!isUid(field)) columns << columnDefinition(field);
    }
    const QString catalog = kCatalogTable;
    const QString styles = kStyleTable;
    connection_.transaction([&] {
        connection_.run("CREATE TABLE IF NOT EXISTS " + catalog +
                        " (NAME TEXT PRIMARY KEY, SHAPETYPE INTEGER, CS TEXT)");
        connection_.run("INSERT OR REPLACE INTO " + catalog + " (NAME, SHAPETYPE, CS) VALUES (?, ?, ?)",
                        {name_, static_cast<int>(layer.defaultShapeType()), layer.coordinateSystem().wkt()});
        if (layer.style() != Style()) {
            connection_.run("CREATE TABLE IF NOT EXISTS " + styles + " (NAME TEXT PRIMARY KEY, STYLE TEXT)");
            connection_.run("INSERT OR REPLACE INTO " + styles + " (NAME, STYLE) VALUES (?, ?)",
                            {name_, styleToText(layer.style())});
        }
        for (const QString& table : {features_, geometries_}) connection_.run("DROP TABLE IF EXISTS " + table);
        connection_.run("CREATE TABLE " + features_ + " (" + columns.join(", ") + ')');
        connection_.run("CREATE TABLE " + geometries_ +
                        " (UID INTEGER PRIMARY KEY, XMIN REAL, YMIN REAL, XMAX REAL, YMAX REAL, GEOMETRY BLOB)");
        insertShapes(layer, 0);
    });
}

void SqlStore::update(const TGIS_LayerVector& layer, const VectorData& stored, std::size_t keptRows) const {
    const AttributeTable& table = layer.data().attributes;
    connection_.transaction([&] {
        deleteShapes(layer, stored, keptRows);
        updateColumns(table, stored.attributes);
        for (int field = 0; field < std::ssize(table.fields()); ++field) {
            if (table.isEdited(field) && !isUid(table.field(field)))
                updateValues(layer, field, stored.attributes, keptRows);
        }
        insertShapes(layer, static_cast<Row>(keptRows));
    });
}

void SqlStore::updateColumns(const AttributeTable& table, const AttributeTable& stored) const {
    std::vector<const Field*> successors(stored.fields().size());
    std::vector<const Field*> added;
    for (int field = 0; field < std::ssize(table.fields()); ++field) {
        if (const auto origin = table.origin(field))
            successors[*origin] = &table.field(field);
        else if (!isUid(table.field(field)))
            added.push_back(&table.field(field));
    }
    if (successors[0] && !isUid(*successors[0])) throw Error("The field UID cannot be renamed.");

    const QString alter = "ALTER TABLE " + features_;
    for (int old = 1; old < std::ssize(successors); ++old) {
        if (!successors[old]) connection_.run(alter + " DROP COLUMN " + sql::quoted(stored.field(old).name));
    }
    for (int old = 1; old < std::ssize(successors); ++old) {
        if (!successors[old] || successors[old]->name == stored.field(old).name) continue;
        const QString from = sql::quoted(stored.field(old).name);
        if (connection_.dialect() == sql::Dialect::SqlServer)
            connection_.run("EXEC sp_rename ?, ?, 'COLUMN'", {features_ + '.' + from, successors[old]->name});
        else
            connection_.run(alter + " RENAME COLUMN " + from + " TO " + sql::quoted(successors[old]->name));
    }
    for (const Field* field : added) connection_.run(alter + " ADD " + columnDefinition(*field));
}

void SqlStore::updateValues(const TGIS_LayerVector& layer, int field, const AttributeTable& stored,
                            std::size_t rows) const {
    const Column& values = layer.column(field);
    const auto origin = layer.data().attributes.origin(field);
    QSqlQuery change = connection_.prepare("UPDATE " + features_ + " SET " + sql::quoted(layer.fields()[field].name) +
                                           R"( = ? WHERE "UID" = ?)");
    for (Row row = 0; row < rows; ++row) {
        const Value before = origin ? stored.column(*origin).value(row) : Value();
        if (values.value(row) != before) connection_.run(change, {variantOf(values, row), qlonglong{layer.uidAt(row)}});
    }
}

void SqlStore::deleteShapes(const TGIS_LayerVector& layer, const VectorData& stored, std::size_t keptRows) const {
    for (const QString& table : {geometries_, features_}) {
        QSqlQuery removal = connection_.prepare("DELETE FROM " + table + R"( WHERE "UID" = ?)");
        for (std::size_t row = 0; row < stored.uids.size(); ++row) {
            if (row >= keptRows || layer.data().deleted[row]) connection_.run(removal, {qlonglong{stored.uids[row]}});
        }
    }
}

void SqlStore::insertShapes(const TGIS_LayerVector& layer, Row firstRow) const {
    QStringList names{kUid};
    std::vector<const Column*> columns;
    for (int field = 0; field < std::ssize(layer.fields()); ++field) {
        if (isUid(layer.fields()[field])) continue;
        names << layer.fields()[field].name;
        columns.push_back(&layer.column(field));
    }
    QSqlQuery feature = connection_.prepare(insertion(features_, names));
    QSqlQuery geometry =
        connection_.prepare(insertion(geometries_, {kUid, "XMIN", "YMIN", "XMAX", "YMAX", "GEOMETRY"}));
    const GeometryTable& shapes = *layer.data().geometries;
    for (Row row = firstRow; row < layer.rowCount(); ++row) {
        if (layer.data().deleted[row]) continue;
        const qlonglong uid = layer.uidAt(row);
        QVariantList values{uid};
        for (const Column* column : columns) values << variantOf(*column, row);
        connection_.run(feature, values);
        if (const Extent& e = shapes.extent(row); !e.isEmpty())
            connection_.run(geometry, {uid, e.xmin, e.ymin, e.xmax, e.ymax, toWkb(shapes[row])});
    }
}

}  // namespace mappack
