#pragma once

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <functional>

// What Qt's table view needs in order to leave content and drawing to `TVkGrid`.

namespace dbtool {

/// Texts that are asked for when they are needed. Row -1 holds the titles.
class GridModel : public QAbstractTableModel {
public:
    using TextOfCell = std::function<QString(int row, int column)>;

    GridModel(QObject* owner, TextOfCell text) : QAbstractTableModel(owner), text_(std::move(text)) {}

    /// The view forgets the columns' widths.
    void setColumnCount(int count);
    void setRowCount(int count);

    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return columns_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TextOfCell text_;
    int rows_ = 0;
    int columns_ = 0;
};

/// Row -1 is the titles, column -1 the indicator.
using CellDrawer = std::function<void(QPainter& painter, int column, int row, const QRect& cell)>;

class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation orientation, QWidget* owner, CellDrawer draw)
        : QHeaderView(orientation, owner), draw_(std::move(draw)) {}

protected:
    void paintSection(QPainter* painter, const QRect& cell, int section) const override;

private:
    CellDrawer draw_;
};

class GridDelegate : public QAbstractItemDelegate {
public:
    GridDelegate(QObject* owner, CellDrawer draw) : QAbstractItemDelegate(owner), draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        draw_(*painter, index.column(), index.row(), option.rect);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return option.fontMetrics.size(Qt::TextSingleLine, index.data().toString() + "W");
    }

private:
    CellDrawer draw_;
};

}  // namespace dbtool
