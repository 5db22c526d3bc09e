#pragma once

#include <QWidget>

#include "platform/os/path.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace ui {
class StatusBar;
}

namespace updater {

class Installation;
class TfrmMessage;

/// The updater's main window: it shows what the server holds, and installs that when the user says so.
class TfrmAutoUpdateTessoly : public QWidget {
    Q_OBJECT

public:
    /// `folder` is the installation: it holds the updater, its settings and QRNGIS.
    explicit TfrmAutoUpdateTessoly(const os::Path& folder);

    /// Shows the window for the program file `target`. False, after a message, when there is nothing to work on.
    bool FormCreate(const os::Path& target);

signals:
    /// The new version is in place and has been started.
    void updated();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* mainPage();
    QWidget* settingPage();
    void LoadSettings();
    void SaveSettings() const;

    void CheckServerFile();
    void bbtnStartClick();
    bool DownloadUpdateFile(const os::Path& archive);
    void IdHTTP1WorkBegin(qint64 expected);
    void IdHTTP1Work(qint64 received);
    void ApplyUpdate(Installation& installation);

    os::Path folder_;
    os::Path target_;
    qint64 expected_ = -1;  ///< The length of the download, or -1.
    TfrmMessage* frmMessage;
    QPlainTextEdit* Memo1;
    QLineEdit* editAutoupdateFileURL;
    QPushButton* bbtnStart;
    QProgressBar* ProgressBar1;
    QLineEdit* editBkupDirName;
    QCheckBox* ckSedaiFunction;
    QLineEdit* editSedaiFunctionCount;
    ui::StatusBar* StatusBar1;
};

}  // namespace updater
