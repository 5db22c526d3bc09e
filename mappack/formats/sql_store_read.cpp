#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

#include "mappack/formats/sql_store.h"
#include "mappack/formats/wkb.h"
#include "mappack/model/error.h"

namespace mappack {

namespace {

/// From a SQLite column type such as "VARCHAR(30)" or "DOUBLE(10,2)".
Field declaredField(const QString& name, const QString& declaration) {
    static const QRegularExpression kSize(R"(\(\s*(\d+)\s*(?:,\s*(\d+))?)");
    static const QRegularExpression kFloat("REAL|FLOA|DOUB|NUMERIC|DECIMAL");
    const QString type = declaration.toUpper();
    const auto size = kSize.match(type);
    const int width = size.captured(1).toInt();
    if (type.startsWith("BOOL")) return {name, FieldType::Boolean};
    if (type == u"DATE") return {name, FieldType::Date};
    if (type.contains("INT")) return {name, FieldType::Number, width};
    if (!type.contains(kFloat)) return {name, FieldType::String, width};
    return {name, FieldType::Float, width, size.hasCaptured(2) ? size.captured(2).toInt() : kDecimalsOfDouble};
}

Field describedField(const QSqlField& column) {
    // Qt reports ODBC's truth values as integers.
    constexpr int kOdbcBit = -7;
    if (column.typeID() == kOdbcBit) return {column.name(), FieldType::Boolean};
    switch (column.metaType().id()) {
        case QMetaType::QDate: return {column.name(), FieldType::Date};
        case QMetaType::Double: return {column.name(), FieldType::Float, 0, kDecimalsOfDouble};
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return {column.name(), FieldType::Number};
        default: return {column.name(), FieldType::String, std::max(column.length(), 0)};
    }
}

Value valueOf(const QVariant& cell) {
    if (cell.isNull() || cell.typeId() == QMetaType::QByteArray) return {};
    switch (cell.typeId()) {
        case QMetaType::Double: return cell.toDouble();
        case QMetaType::Int:
        case QMetaType::LongLong: return cell.toLongLong();
        default: return cell.toString();
    }
}

}  // namespace

SqlStore::SqlStore(sql::Connection connection, const QString& name)
    : connection_(std::move(connection)),
      name_(name),
      features_(sql::quoted(name + "_FEA")),
      geometries_(sql::quoted(name + "_GEO")) {}

bool SqlStore::hasTable(const QString& table) const {
    return connection_.tables().contains(table, Qt::CaseInsensitive);
}

SqlStore::Content SqlStore::read(const Progress& progress) const {
    Content content;
    {
        QSqlQuery entry = connection_.run(
            "SELECT * FROM " + sql::quoted(kCatalogTable) + R"( WHERE UPPER("NAME") = UPPER(?))", {name_});
        if (!connection_.next(entry)) throw Error(QString("The database has no layer \"%1\".").arg(name_));
        const QSqlRecord record = entry.record();
        const int type = record.value("SHAPETYPE").toInt();
        if (type > 0 && type <= static_cast<int>(ShapeType::Polygon)) content.type = static_cast<ShapeType>(type);
        content.system = CoordinateSystem::fromWkt(record.value("CS").toString());
    }
    readAttributes(content.data);
    readGeometries(content.data, progress);
    return content;
}

std::vector<Field> SqlStore::readFields() const {
    std::vector<Field> fields;
    const QSqlRecord record = connection_.run("SELECT * FROM " + features_ + " WHERE 1 = 0").record();
    if (connection_.dialect() == sql::Dialect::SQLite) {
        QSqlQuery columns = connection_.run("SELECT name, type FROM pragma_table_info(?)", {name_ + "_FEA"});
        while (connection_.next(columns))
            fields.push_back(declaredField(columns.value(0).toString(), columns.value(1).toString()));
    } else {
        for (int i = 0; i < record.count(); ++i) fields.push_back(describedField(record.field(i)));
    }
    const auto uid = std::ranges::find_if(fields, isUid);
    if (uid == fields.end()) throw Error(QString("The table %1 has no column UID.").arg(features_));
    *uid = Field(uid->name, FieldType::Number, 10);
    std::rotate(fields.begin(), uid, uid + 1);
    return fields;
}

void SqlStore::readAttributes(VectorData& data) const {
    const std::vector<Field> fields = readFields();
    std::vector<Column> columns;
    QStringList names;
    for (const Field& field : fields) {
        columns.emplace_back(field.type);
        names << sql::quoted(field.name);
    }
    QSqlQuery query = connection_.run("SELECT " + names.join(", ") + " FROM " + features_ + " ORDER BY 1");
    for (std::size_t row = 0; connection_.next(query); ++row) {
        for (int i = 0; i < std::ssize(columns); ++i) {
            columns[i].resize(row + 1);
            columns[i].set(row, valueOf(query.value(i)).converted(columns[i].type()).value_or(Value()));
        }
        const Uid uid = columns[0].integer(row);
        if (uid <= (data.uids.empty() ? 0 : data.uids.back()))
            throw Error(QString("The UIDs in %1 are not distinct numbers from 1 on.").arg(features_));
        data.uids.push_back(uid);
    }
    data.attributes = AttributeTable(fields, std::move(columns), data.uids.size());
}

void SqlStore::readGeometries(VectorData& data, const Progress& progress) const {
    GeometryTable& table = *data.geometries;
    ProgressMeter meter(progress, std::ssize(data.uids));
    QSqlQuery query = connection_.run(R"(SELECT "UID", "GEOMETRY" FROM )" + geometries_ + " ORDER BY 1");
    while (table.size() < data.uids.size() && connection_.next(query)) {
        const Uid uid = query.value(0).toLongLong();
        while (table.size() < data.uids.size() && data.uids[table.size()] < uid) table.append(GeometryView());
        if (table.size() == data.uids.size() || data.uids[table.size()] != uid) continue;
        const QByteArray wkb = query.value(1).toByteArray();
        table.append(fromWkb({wkb.data(), static_cast<std::size_t>(wkb.size())}));
        meter.report(std::ssize(table));
    }
    while (table.size() < data.uids.size()) table.append(GeometryView());
}

std::optional<QString> SqlStore::readStyle(const QString& styleName) const {
    if (!hasTable(kStyleTable)) return std::nullopt;
    QSqlQuery query = connection_.run(
        "SELECT * FROM " + sql::quoted(kStyleTable) + R"( WHERE UPPER("NAME") = UPPER(?))", {styleName});
    return connection_.next(query) ? std::optional(query.record().value("STYLE").toString()) : std::nullopt;
}

}  // namespace mappack
