#pragma once

#include "platform/ui/form.h"
#include "qrngis/account/rows_model.h"
#include "qrngis/account/session.h"

class QComboBox;
class QLineEdit;
class QSlider;

namespace qrngis {

/// Lets staff browse and edit the accounts. A changed row goes to the server when it is left; Escape takes it back.
class TfrmAccountManagement : public ui::Form {
    Q_OBJECT

public:
    /// Show it only once the session is connected.
    TfrmAccountManagement(Workspace& workspace, Session& session);

private:
    void FormShow() override { listAccounts(); }
    bool FormCloseQuery() override { return post(); }
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

    void listAccounts();
    void editKeywordChange();
    void followCurrentRow();
    void listManagementTable();
    void TrackBar1Change();
    /// False, after a message, when the edited row was refused.
    bool post();
    void shutOut();

    Session& session_;
    AccountsModel ADODataSetT_user;
    RowsModel ADODataSetJoker;
    QTableView* DBGrid1;
    QTableView* DBGrid2;
    QComboBox* cmbSortField;
    QComboBox* cmbSortAD;
    QComboBox* cmbManagementTable;
    QLineEdit* editKeyword;
    QLineEdit* DBEditID;
    QSlider* TrackBar1;
};

}  // namespace qrngis
