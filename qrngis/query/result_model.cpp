#include "qrngis/query/result_model.h"

namespace qrngis {

void ResultModel::setResult(QueryResult result) {
    beginResetModel();
    result_ = std::move(result);
    endResetModel();
}

void ResultModel::addColumn(const mappack::Field& field, const std::function<mappack::Value(int)>& valueOf) {
    QueryResult wider = result_;
    wider.addColumn(field, valueOf);
    beginInsertColumns({}, columnCount(), columnCount());
    result_ = std::move(wider);
    endInsertColumns();
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return result_.text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && result_.field(index.column()).isNumeric())
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const bool named = orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columnCount();
    return named ? result_.field(section).name : QVariant();
}

void ResultModel::sort(int column, Qt::SortOrder order) {
    if (!hasIndex(0, column)) return;
    result_.sort(column, order);
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

}  // namespace qrngis
