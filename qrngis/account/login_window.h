#pragma once

#include "platform/ui/form.h"
#include "qrngis/account/session.h"

class QLineEdit;

namespace qrngis {

/// Signs in. However it is closed, what its boxes hold is stored for the next start.
class TfrmLogin : public ui::Form {
    Q_OBJECT

public:
    TfrmLogin(Workspace& workspace, Session& session);

signals:
    void staffSignedIn();

private:
    void FormShow() override;
    void FormClose() override;
    void bbtnLoginClick();
    void bbtnEvaluateClick();

    Workspace& workspace_;
    Session& session_;
    QLineEdit* editUsername;
    QLineEdit* maskeditPassword;
};

}  // namespace qrngis
