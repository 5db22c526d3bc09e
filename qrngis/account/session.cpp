#include "qrngis/account/session.h"

#include "common/utilities.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace qrngis {

Session::Session(Workspace& workspace, QObject* owner)
    : QObject(owner), TCCN(workspace.settings().deployment.accountServer), workspace_(workspace) {}

std::optional<User> Session::signIn(const QString& id, const QString& password) {
    endRights();
    const std::optional<User> user = TCCN.MatchUserRow(id, password);
    if (!user) {
        ui::ShowMessage("Login failed. Please check userid and password.");
        return std::nullopt;
    }
    acceptedId_ = id;
    acceptedPassword_ = password;
    const QString level = QString::number(user->level);
    workspace_.SetStatusText(
        QString("%1 (level:%2) login:%3 ").arg(user->name, level, timeText(QDateTime::currentDateTime())),
        StatusPanel::Count);
    workspace_.SetStatusText(QString("Hello! %1!\rSuccessfully logged in (%2).").arg(user->name, level));
    return user;
}

void Session::endRights() {
    acceptedId_.clear();
    acceptedPassword_.clear();
    emit rightsEnded();
}

bool Session::isStaff() const { return workspace_.settings().deployment.staff.contains(acceptedId_); }

void Session::requireStaff() {
    if (isStaff() && TCCN.MatchUserRow(acceptedId_, acceptedPassword_)) return;
    endRights();
    throw std::runtime_error("This is for staff only. Please log in as a staff user.");
}

bool Session::connectForProjects() {
    if (!common::IsInternetConnected()) {
        ui::ShowMessage("Error 0014: no internet connection to QRNGIS server.");
        return false;
    }
    const ui::WaitCursor cursor;
    if (TCCN.ConnectAccountServer()) return true;
    ui::ShowMessage(
        "Error. Cannot connect to the server for \"server project\" access.\rPlease check your security settings.");
    return false;
}

}  // namespace qrngis
