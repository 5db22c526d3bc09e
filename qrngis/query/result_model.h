#pragma once

#include <QAbstractTableModel>

#include "qrngis/query/query_result.h"

namespace qrngis {

/// Shows a query's result in a grid. A cell's text is made only when it is painted.
class ResultModel : public QAbstractTableModel {
public:
    const QueryResult& result() const { return result_; }
    void setResult(QueryResult result);
    void addColumn(const mappack::Field& field, const std::function<mappack::Value(int row)>& valueOf);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : result_.rowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : result_.columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    QueryResult result_;
};

}  // namespace qrngis
