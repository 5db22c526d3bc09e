#include "qrngis/account/login_window.h"

#include "common/utilities.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/status_bar.h"

namespace qrngis {

TfrmLogin::TfrmLogin(Workspace& workspace, Session& session)
    : Form("TfrmLogin", "QRNGIS", &workspace.mainWindow()),
      workspace_(workspace),
      session_(session),
      editUsername(ui::named<QLineEdit>("editUsername")),
      maskeditPassword(ui::named<QLineEdit>("maskeditPassword")) {
    maskeditPassword->setEchoMode(QLineEdit::Password);
    QPushButton* bbtnLogin = ui::button("bbtnLogin", "Login", this, [this] {
        ui::guarded([this] { bbtnLoginClick(); });
        close();
    });
    const Deployment& sites = workspace.settings().deployment;
    QLabel* lblSignup = ui::link("lblSignup", "signup", this, [&sites] {
        openSitePage(sites.accountSite, "AccountSite", "/us/qrn/v3/signup.aspx");
    });
    QLabel* lblForgotPassword = ui::link("lblForgotPassword", "forgot password ?", this, [&sites] {
        openSitePage(sites.accountSite, "AccountSite", "/us/qrn/v3/forgotpassword.aspx");
    });
    QLabel* Label2 = ui::link("Label2", "if you need change the password, please login from here.", this,
                              [&sites] { openSitePage(sites.homePage, "HomePage"); });
    auto* logo = new QLabel;
    logo->setPixmap(QApplication::windowIcon().pixmap(64));

    setLayout(ui::column(
        {ui::row({logo, ui::fields({{"User ID", editUsername}, {"Password", maskeditPassword}})}),
         ui::row({ui::stretch, bbtnLogin, ui::button("bbtnEvaluate", "Logoff", this, &TfrmLogin::bbtnEvaluateClick)}),
         ui::row({lblSignup, "or", lblForgotPassword, ui::stretch}), Label2}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    bbtnLogin->setDefault(true);
}

void TfrmLogin::FormShow() {
    editUsername->setText(workspace_.environment().login_userid);
    maskeditPassword->setText(workspace_.environment().login_password);
    editUsername->setFocus();
}

void TfrmLogin::FormClose() {
    workspace_.environment().login_userid = editUsername->text();
    workspace_.environment().login_password = maskeditPassword->text();
    workspace_.settings().SaveLogin();
}

void TfrmLogin::bbtnLoginClick() {
    if (!common::IsInternetConnected()) return;
    const ui::WaitCursor cursor;
    const auto unreachable = [] {
        ui::ShowMessage(
            "Error. Cannot connect to the server for \"user check access.\rPlease check your security settings.");
    };
    if (!session_.TCCN.ConnectAccountServer()) return unreachable();
    if (editUsername->text().isEmpty() || maskeditPassword->text().isEmpty()) return;
    try {
        if (!session_.signIn(editUsername->text(), maskeditPassword->text())) return;
    } catch (const AccountServer::Unreachable&) {
        return unreachable();
    }
    if (session_.isStaff()) emit staffSignedIn();
    ui::ShowMessage(workspace_.statusBar().text(int(StatusPanel::Message)));
}

void TfrmLogin::bbtnEvaluateClick() {
    editUsername->clear();
    maskeditPassword->clear();
    session_.endRights();
    close();
    ui::ShowMessage("restart application to enable");
}

}  // namespace qrngis
