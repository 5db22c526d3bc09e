#pragma once

#include "mappack/model/layer_vector.h"

namespace qrngis {

/// The records that a query listed, as they were then. It outlives their layer.
class QueryResult {
public:
    QueryResult() = default;
    /// `uids` names each row's record in the layer, or holds 0 where the query didn't tell.
    QueryResult(QString layerName, mappack::AttributeTable table, const std::vector<mappack::Uid>& uids);

    const QString& layerName() const { return layerName_; }
    int rowCount() const { return int(records_.size()); }
    int columnCount() const { return int(table_.fields().size()); }
    const mappack::Field& field(int column) const { return table_.field(column); }
    QStringList headers() const;
    /// In any case; -1 when there is none.
    int findColumn(const QString& header) const;
    QString text(int row, int column) const { return table_.column(column).value(records_[row].row).toText(); }
    mappack::Uid uid(int row) const { return records_[row].uid; }

    /// Ascending is empty cells, then numbers by value (also those held as text), then texts in any case. Equal rows
    /// keep their order.
    void sort(int column, Qt::SortOrder order);
    /// Appends a column with a value for each row.
    void addColumn(const mappack::Field& field, const std::function<mappack::Value(int row)>& valueOf);

private:
    struct Record {
        mappack::Row row;  ///< In the table, which is never reordered.
        mappack::Uid uid;
    };

    QString layerName_;
    mappack::AttributeTable table_;
    std::vector<Record> records_;
};

}  // namespace qrngis
