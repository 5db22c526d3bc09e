#pragma once

#include "platform/ui/form.h"
#include "qrngis/account/rows_model.h"
#include "qrngis/account/session.h"

namespace qrngis {

/// Lists the signed-in user's projects on the server and opens one; staff can upload too.
class TfrmProjectManager : public ui::Form {
    Q_OBJECT

public:
    /// Show it only once the session is connected.
    TfrmProjectManager(Workspace& workspace, Session& session);

private:
    void FormShow() override;
    void bbtnSelectClick();
    void bbtnUploadProjectFileClick();

    Workspace& workspace_;
    Session& session_;
    RowsModel ADODataSetT_project;
    QTableView* DBGrid1;
    QWidget* bbtnUploadProjectFile;
};

}  // namespace qrngis
