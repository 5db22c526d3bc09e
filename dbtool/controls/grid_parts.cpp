#include "dbtool/controls/grid_parts.h"

namespace dbtool {

void GridModel::setColumnCount(int count) {
    beginResetModel();
    columns_ = count;
    endResetModel();
}

void GridModel::setRowCount(int count) {
    if (count > rows_) {
        beginInsertRows({}, rows_, count - 1);
        rows_ = count;
        endInsertRows();
    } else if (count < rows_) {
        beginRemoveRows({}, count, rows_ - 1);
        rows_ = count;
        endRemoveRows();
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return role == Qt::DisplayRole ? text_(index.row(), index.column()) : QVariant();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return role == Qt::DisplayRole && orientation == Qt::Horizontal ? text_(-1, section) : QVariant();
}

void GridHeader::paintSection(QPainter* painter, const QRect& cell, int section) const {
    orientation() == Qt::Horizontal ? draw_(*painter, section, -1, cell) : draw_(*painter, -1, section, cell);
}

}  // namespace dbtool
