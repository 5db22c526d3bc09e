#include "qrngis/account/management_window.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "platform/ui/controls.h"

namespace qrngis {
namespace {

class AccountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        if (index.column() == AccountsModel::passwordColumn) editor->setEchoMode(QLineEdit::Password);
        return editor;
    }
};

}  // namespace

TfrmAccountManagement::TfrmAccountManagement(Workspace& workspace, Session& session)
    : Form("TfrmAccountManagement", "Account Management", &workspace.mainWindow()),
      session_(session),
      DBGrid1(rowGrid("DBGrid1", ADODataSetT_user)),
      DBGrid2(rowGrid("DBGrid2", ADODataSetJoker)),
      cmbSortField(ui::named<QComboBox>("cmbSortField")),
      cmbSortAD(ui::named<QComboBox>("cmbSortAD")),
      cmbManagementTable(ui::named<QComboBox>("cmbManagementTable")),
      editKeyword(ui::named<QLineEdit>("editKeyword")),
      DBEditID(ui::named<QLineEdit>("DBEditID")),
      TrackBar1(ui::named<QSlider>("TrackBar1", Qt::Horizontal)) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    DBGrid1->setItemDelegate(new AccountDelegate(this));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    cmbSortField->addItems(QStringList{""} + AccountServer::sortFields);
    cmbSortAD->addItems({"ascending", "descending"});
    cmbManagementTable->addItems(QStringList{""} + AccountServer::managementTables);
    editKeyword->setPlaceholderText("keyword");
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(80);
    TrackBar1->setRange(50, 300);
    TrackBar1->setValue(100);
    TrackBar1->setToolTip("Width of the columns");
    setLayout(ui::column(
        {{ui::group("Account List",
                    ui::column({ui::row({"sort", cmbSortField, "a/d", cmbSortAD, {editKeyword, 1}}), DBGrid1})),
          3},
         {ui::group("Tables",
                    ui::column(
                        {ui::row({"Management Table", cmbManagementTable, "id", DBEditID, ui::stretch, {TrackBar1, 1}}),
                         DBGrid2})),
          2}}));
    resize(1180, 620);

    ui::on(cmbSortField, &QComboBox::activated, this, &TfrmAccountManagement::listAccounts);
    ui::on(editKeyword, &QLineEdit::textEdited, this, &TfrmAccountManagement::editKeywordChange);
    ui::on(cmbManagementTable, &QComboBox::activated, this, &TfrmAccountManagement::listManagementTable);
    ui::on(TrackBar1, &QSlider::valueChanged, this, &TfrmAccountManagement::TrackBar1Change);
    // Queued: a message box must not open in the middle of the click that moves the cursor.
    const auto follow = [this] { ui::guarded([this] { followCurrentRow(); }); };
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, follow, Qt::QueuedConnection);
    connect(&session, &Session::rightsEnded, this, &TfrmAccountManagement::shutOut);
}

void TfrmAccountManagement::listAccounts() {
    if (!post()) return;
    ADODataSetT_user.setRows({});
    session_.requireStaff();
    ADODataSetT_user.setRows(
        session_.TCCN.accounts({editKeyword->text(), cmbSortField->currentText(), cmbSortAD->currentIndex() != 0}));
    int column = 0;
    for (const int width : {41, 60, 80, 140, 180, 140, 140, 140, 75}) DBGrid1->setColumnWidth(column++, width);
    DBGrid1->selectRow(0);
}

void TfrmAccountManagement::editKeywordChange() {
    try {
        listAccounts();
    } catch (const sql::Error&) {
        // The list stays empty; a box for every keystroke would help nobody.
    }
}

void TfrmAccountManagement::followCurrentRow() {
    const int edited = ADODataSetT_user.editedRow();
    if (edited >= 0 && edited != DBGrid1->currentIndex().row() && !post()) return DBGrid1->selectRow(edited);
    const QString id = ADODataSetT_user.rows().at(DBGrid1->currentIndex().row(), "id").toString();
    if (id == DBEditID->text()) return;
    DBEditID->setText(id);
    listManagementTable();
}

void TfrmAccountManagement::listManagementTable() {
    ADODataSetJoker.setRows({});
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || cmbManagementTable->currentText().isEmpty()) return;
    session_.requireStaff();
    const Rows& accounts = ADODataSetT_user.rows();
    ADODataSetJoker.setRows(session_.TCCN.rowsOfAccount(
        cmbManagementTable->currentText(), accounts.at(row, "code").toString(), accounts.at(row, "email").toString()));
    TrackBar1Change();
}

void TfrmAccountManagement::TrackBar1Change() {
    for (int column = 0; column < ADODataSetJoker.columnCount(); ++column)
        DBGrid2->setColumnWidth(column, TrackBar1->value());
}

bool TfrmAccountManagement::post() {
    for (QLineEdit* editor : DBGrid1->findChildren<QLineEdit*>())
        if (editor->isVisible()) emit DBGrid1->itemDelegate()->commitData(editor);
    return ADODataSetT_user.editedRow() < 0 || ui::guarded([this] {
               session_.requireStaff();
               ADODataSetT_user.post(session_.TCCN);
           });
}

void TfrmAccountManagement::FormClose() {
    cmbManagementTable->setCurrentIndex(0);
    ADODataSetJoker.setRows({});
}

void TfrmAccountManagement::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && ADODataSetT_user.editedRow() >= 0) return ADODataSetT_user.cancel();
    Form::keyPressEvent(event);
}

void TfrmAccountManagement::shutOut() {
    ADODataSetT_user.cancel();
    ADODataSetT_user.setRows({});
    FormClose();
    hide();
}

}  // namespace qrngis
