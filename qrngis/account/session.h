#pragma once

#include "qrngis/account/account_server.h"
#include "qrngis/workspace/workspace.h"

namespace qrngis {

/// Who is signed in, and with what rights.
class Session : public QObject {
    Q_OBJECT

public:
    Session(Workspace& workspace, QObject* owner);

    AccountServer TCCN;

    /// Whose server projects are offered. Only the sign-in at start-up sets it.
    QString userCode = "00000";

    /// Asks the connected server. Greets the user in the status bar, or says that it failed and ends all rights.
    std::optional<User> signIn(const QString& id, const QString& password);
    void endRights();

    /// Whether the server accepted a sign-in under a staff identity.
    bool isStaff() const;
    /// Asks the server again, and throws when that no longer holds.
    void requireStaff();

    /// Connects for the server projects or the account management, or tells the user why not.
    bool connectForProjects();

signals:
    void rightsEnded();

private:
    Workspace& workspace_;
    QString acceptedId_;
    QString acceptedPassword_;
};

}  // namespace qrngis
