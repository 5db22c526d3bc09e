#include "qrngis/account/rows_model.h"

#include "platform/ui/controls.h"

namespace qrngis {

void RowsModel::setRows(Rows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const QVariant& value = rows_.values[size_t(index.row())][index.column()];
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString("yyyy-MM-dd hh:mm:ss")
                                                  : value.toString();
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return role == Qt::DisplayRole && orientation == Qt::Horizontal ? rows_.columns.value(section) : QVariant();
}

Qt::ItemFlags AccountsModel::flags(const QModelIndex& index) const {
    const bool editable = index.column() > 0 && (editedRow() < 0 || editedRow() == index.row());
    return RowsModel::flags(index).setFlag(Qt::ItemIsEditable, editable);
}

QVariant AccountsModel::data(const QModelIndex& index, int role) const {
    return role == Qt::DisplayRole && index.column() == passwordColumn ? "********" : RowsModel::data(index, role);
}

bool AccountsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !flags(index).testFlag(Qt::ItemIsEditable)) return false;
    if (value == data(index, role)) return true;
    QVariantList& row = rows_.values[size_t(index.row())];
    if (changes_.isEmpty()) beforeEdit_ = row;
    editedRow_ = index.row();
    changes_[AccountServer::accountColumns[index.column()]] = value.toString();
    row[index.column()] = value;
    emit dataChanged(index, index);
    return true;
}

void AccountsModel::post(const AccountServer& server) {
    server.updateAccount(rows_.at(editedRow_, "id"), changes_);
    changes_.clear();
}

void AccountsModel::cancel() {
    if (editedRow() < 0) return;
    rows_.values[size_t(editedRow_)] = beforeEdit_;
    changes_.clear();
    emit dataChanged(index(editedRow_, 0), index(editedRow_, columnCount() - 1));
}

QTableView* rowGrid(const char* name, RowsModel& model) {
    auto* grid = ui::named<QTableView>(name);
    grid->setModel(&model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

}  // namespace qrngis
