#include "updater/app/update_window.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>

#include "common/start_program.h"
#include "platform/os/ini_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/show_at_once.h"
#include "platform/ui/status_bar.h"
#include "updater/app/message_window.h"
#include "updater/flow/installation.h"
#include "updater/flow/release.h"

namespace updater {
namespace {

constexpr int progressSteps = 100;

}  // namespace

TfrmAutoUpdateTessoly::TfrmAutoUpdateTessoly(const os::Path& folder)
    : QWidget(nullptr, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint),
      folder_(folder),
      frmMessage(new TfrmMessage(this)),
      Memo1(ui::named<QPlainTextEdit>("Memo1")),
      editAutoupdateFileURL(ui::named<QLineEdit>("editAutoupdateFileURL")),
      bbtnStart(
          ui::button("bbtnStart", "OK  (Application will restart) ", this, &TfrmAutoUpdateTessoly::bbtnStartClick)),
      ProgressBar1(ui::named<QProgressBar>("ProgressBar1")),
      editBkupDirName(ui::named<QLineEdit>("editBkupDirName")),
      ckSedaiFunction(ui::named<QCheckBox>("ckSedaiFunction", "enable generation save feature")),
      editSedaiFunctionCount(ui::named<QLineEdit>("editSedaiFunctionCount")),
      StatusBar1(ui::named<ui::StatusBar>("StatusBar1")) {
    setObjectName("TfrmAutoUpdateTessoly");
    setWindowTitle("Auto Update");
    auto* pages = new QTabWidget;
    pages->addTab(mainPage(), "main");
    pages->addTab(settingPage(), "setting");
    setLayout(ui::column({pages, StatusBar1}));
    resize(643, 320);
    move(screen()->availableGeometry().center() - rect().center());
}

QWidget* TfrmAutoUpdateTessoly::mainPage() {
    Memo1->setReadOnly(true);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editAutoupdateFileURL->setReadOnly(true);
    QPalette greyed = palette();
    greyed.setColor(QPalette::Base, greyed.color(QPalette::Window));
    editAutoupdateFileURL->setPalette(greyed);
    bbtnStart->setDefault(true);
    bbtnStart->setFocus();
    QWidget* GroupBox1 = ui::group("information of the latest server module file", ui::column({Memo1}));
    GroupBox1->setObjectName("GroupBox1");
    auto* page = new QWidget;
    page->setLayout(ui::column({GroupBox1, editAutoupdateFileURL, ui::row({{ProgressBar1, 1}, bbtnStart})}));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(key, page), &QShortcut::activated, bbtnStart, &QPushButton::click);
    return page;
}

QWidget* TfrmAutoUpdateTessoly::settingPage() {
    QWidget* GroupBox2 = ui::group(
        "backup", ui::column({ui::row({ui::named<QLabel>("Label1", "folder name for save zip file"), editBkupDirName}),
                              ui::row({ckSedaiFunction, editSedaiFunctionCount,
                                       ui::named<QLabel>("Label3", "generation"), ui::stretch})}));
    GroupBox2->setObjectName("GroupBox2");
    auto* page = new QWidget;
    page->setLayout(ui::column({GroupBox2, ui::stretch}));
    return page;
}

void TfrmAutoUpdateTessoly::LoadSettings() {
    const auto ini = os::IniFile::load(folder_ / "_Updater.ini");
    ckSedaiFunction->setChecked(ini.getBool("settings", "generation feature", true));
    editBkupDirName->setText(QString::fromStdString(ini.get("settings", "backup folder name", "qrngis_bkup")));
    editSedaiFunctionCount->setText(QString::fromStdString(ini.get("settings", "generation count", "3")));
}

void TfrmAutoUpdateTessoly::SaveSettings() const {
    auto ini = os::IniFile::load(folder_ / "_Updater.ini");
    ini.setBool("settings", "generation feature", ckSedaiFunction->isChecked());
    ini.set("settings", "backup folder name", editBkupDirName->text().toStdString());
    ini.set("settings", "generation count", editSedaiFunctionCount->text().toStdString());
    ini.save(folder_ / "_Updater.ini");
}

void TfrmAutoUpdateTessoly::closeEvent(QCloseEvent*) {
    ui::guarded([this] { SaveSettings(); });
}

bool TfrmAutoUpdateTessoly::FormCreate(const os::Path& target) {
    if (target.empty()) {
        ui::ShowWarning("there is no parameter");
        return false;
    }
    target_ = absolute(target);
    LoadSettings();
    editAutoupdateFileURL->setText(programInfo(target_).address);
    if (editAutoupdateFileURL->text().isEmpty()) {
        ui::ShowError("there is no information of application");
        return false;
    }
    show();
    CheckServerFile();
    return true;
}

void TfrmAutoUpdateTessoly::CheckServerFile() {
    const ui::WaitCursor cursor;
    const auto release = findRelease(editAutoupdateFileURL->text());
    if (!release) return ui::ShowInformation("cound not find tha serverpath．");
    Memo1->setPlainText("latestdate : " + release->lastModified.toLocalTime().toString("MM/dd/yyyy hh:mm") +
                        "\nfilesize   : " + QString::number(release->contentLength) + " bytes" + "\nserverpath : " +
                        release->url.toDisplayString() + "\nfilename   : " + release->url.fileName() + "\n");
}

void TfrmAutoUpdateTessoly::bbtnStartClick() {
    const ui::WaitCursor cursor;
    bbtnStart->setEnabled(false);
    auto readyAgain = qScopeGuard([this] {
        bbtnStart->setEnabled(true);
        ProgressBar1->setRange(0, progressSteps);
        ProgressBar1->reset();
        StatusBar1->setText("");
    });

    const QByteArray key = publisherKey(folder_);
    StatusBar1->setText("downloading...");
    {
        Installation installation(folder_, target_);
        if (!DownloadUpdateFile(installation.archive())) return;
        verifyRelease(editAutoupdateFileURL->text(), installation.archive(), key);
        ApplyUpdate(installation);
    }
    common::StartOrActivateProgram(target_, {}, "it is being updated application", "起動できませんでした");
    readyAgain.dismiss();
    StatusBar1->setText("finished!.....restart application.....");
    emit updated();
}

bool TfrmAutoUpdateTessoly::DownloadUpdateFile(const os::Path& archive) {
    Memo1->clear();
    const auto release = findRelease(editAutoupdateFileURL->text());
    if (!release) {
        ui::ShowInformation("it could not find page or file.");
        return false;
    }
    downloadRelease(release->url, archive, [this, begun = false](qint64 received, qint64 total) mutable {
        if (!std::exchange(begun, true)) IdHTTP1WorkBegin(total);
        IdHTTP1Work(received);
    });
    StatusBar1->setText("finished download");
    return true;
}

void TfrmAutoUpdateTessoly::IdHTTP1WorkBegin(qint64 expected) {
    expected_ = expected;
    // A transfer of unknown length shows that it is busy, and no count.
    ProgressBar1->setRange(0, expected > 0 ? progressSteps : 0);
    ProgressBar1->setValue(0);
}

void TfrmAutoUpdateTessoly::IdHTTP1Work(qint64 received) {
    if (expected_ <= 0) return;
    ProgressBar1->setValue(int(std::min(received, expected_) * progressSteps / expected_));
    StatusBar1->setText(QString::number(expected_ - received) + " bytes remaining.");
}

void TfrmAutoUpdateTessoly::ApplyUpdate(Installation& installation) {
    StatusBar1->setText("Unzip latest module...");
    installation.stage();

    StatusBar1->setText("waiting close the application...");
    frmMessage->lblMessage2->setText(programInfo(target_).displayName);
    ui::showAtOnce(*frmMessage);
    hide();
    const auto comeBack = qScopeGuard([this] {
        show();
        frmMessage->hide();
    });
    installation.endProgram();
    installation.install();
}

}  // namespace updater
