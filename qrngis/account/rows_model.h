#pragma once

#include <QAbstractTableModel>

#include "qrngis/account/account_server.h"

class QTableView;

namespace qrngis {

/// Shows `Rows` in a grid.
class RowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    const Rows& rows() const { return rows_; }
    void setRows(Rows rows);

    int rowCount(const QModelIndex& = {}) const override { return int(rows_.values.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(rows_.columns.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    Rows rows_;
};

/// The accounts: passwords are masked, and every column but the id can be edited, one row at a time.
class AccountsModel : public RowsModel {
public:
    using RowsModel::RowsModel;

    static constexpr int passwordColumn = 2;

    /// The row whose changes the server does not have yet; -1 when there is none.
    int editedRow() const { return changes_.isEmpty() ? -1 : editedRow_; }
    /// Sends the changes. When the server refuses them this throws, and they stay.
    void post(const AccountServer& server);
    void cancel();

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    int editedRow_ = -1;
    QVariantList beforeEdit_;
    QMap<QString, QString> changes_;
};

/// A grid over `model` in which one row at a time is selected.
QTableView* rowGrid(const char* name, RowsModel& model);

}  // namespace qrngis
