#include <QScopeGuard>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "qrngis/account/group_editor.h"
#include "qrngis/account/login_window.h"
#include "qrngis/account/management_window.h"
#include "qrngis/account/project_window.h"
#include "qrngis/app/main_window.h"

namespace qrngis {
namespace {

constexpr std::chrono::seconds startUpAnswerLimit{3};

}  // namespace

void TfrmMain::addAccounts() {
    session_ = new Session(workspace_, this);
    ui::guarded([this] { settings_.LoadSavedLogin(); });

    auto* frmLogin = new TfrmLogin(workspace_, *session_);
    whenChosen(commands_.login, [=] { ui::showModal(*frmLogin); });
    connect(frmLogin, &TfrmLogin::staffSignedIn, this, [this] { commands_.accountManagement->setVisible(true); });
    connect(session_, &Session::rightsEnded, this, [this] { commands_.accountManagement->setVisible(false); });

    auto* frmProjectManager = new TfrmProjectManager(workspace_, *session_);
    whenChosen(commands_.openServerProject, [=, this] {
        if (session_->connectForProjects()) frmProjectManager->present();
    });

    auto* frmAccountManagement = new TfrmAccountManagement(workspace_, *session_);
    whenChosen(commands_.accountManagement, [=, this] {
        if (!session_->connectForProjects()) return;
        session_->requireStaff();
        frmAccountManagement->present();
    });

    auto* frmCreateGroup = new TfrmCreateGroup(workspace_);
    whenChosen(commands_.groupEditor, [=] { frmCreateGroup->present(); });
}

void TfrmMain::contactAccountServer() {
    announce("Check Connecting Project server....");
    if (!session_->TCCN.ConnectAccountServer()) return;
    announce("Check latest version module....");
    CheckForUpdate();

    const T_environment& stored = settings_.environment;
    if (stored.login_userid.isEmpty() || stored.login_password.isEmpty()) return;
    announce("Check userid and password....");
    // The start-up waits only briefly: a server that doesn't answer counts as one that can't be reached.
    session_->TCCN.setAnswerLimit(startUpAnswerLimit);
    const auto later = qScopeGuard([this] { session_->TCCN.setAnswerLimit(AccountServer::answerLimit); });
    try {
        if (const auto user = session_->signIn(stored.login_userid, stored.login_password))
            session_->userCode = user->code;
    } catch (const AccountServer::Unreachable&) {
    }
}

}  // namespace qrngis
