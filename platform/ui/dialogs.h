#pragma once

#include <QMessageBox>
#include <QUrl>
#include <optional>

#include "platform/os/path.h"

namespace ui {

// In all texts "\r" is a line break, and nothing is taken for markup.

struct Message {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QString caption;  ///< When empty, the word for the icon, or the program's name.
};

struct FileRequest {
    QString title;
    QString filter;            ///< "name|mask;mask|name|mask". Masks match in any case.
    QString defaultExtension;  ///< Added to a typed name that has none.
    os::Path start;            ///< A folder or a file. When empty or "c:\", the home folder or the last one used.
    bool confirmOverwrite = true;
    QString name;  ///< The dialog's object name.
    /// When given, the dialog has a check box "Open as read-only", and stores its state here.
    bool* openReadOnly = nullptr;
};

void ShowMessage(const QString& text);
void ShowInformation(const QString& text);
void ShowWarning(const QString& text);
void ShowError(const QString& text);
/// The button pressed. Closing the box gives Cancel, or No where there is no Cancel.
QMessageBox::StandardButton MessageDlg(const Message& message);
/// True for Yes only.
bool Confirm(const QString& question);

/// Nothing when cancelled.
std::optional<QString> InputQuery(const QString& caption, const QString& prompt, const QString& value = {});

std::optional<os::Path> chooseFileToOpen(const FileRequest& request);
std::vector<os::Path> chooseFilesToOpen(const FileRequest& request);
std::optional<os::Path> chooseFileToSave(const FileRequest& request);
std::optional<os::Path> chooseFolder(const QString& title, const os::Path& start = {});

/// Runs one of our own dialogs modally. Use it in place of `exec`, so that tests can answer.
int showModal(QDialog& dialog);

/// Opens an http or https address in the user's browser; says so when that can't be done.
void openWebPage(const QUrl& address);
/// Opens `path` on `site` in the browser. When `site` is empty it says that `key` has to be set in "deployment.ini".
void openSitePage(const QString& site, const QString& key, const QString& path = {});

/// The name filters of a Qt file dialog for a `FileRequest::filter`.
QStringList nameFilters(const QString& filter);

/// What answers all of the above: the user, unless a test has put its own in place.
class Dialogs {
public:
    enum class FileChoice { Open, OpenMany, Save, Folder };

    virtual ~Dialogs() = default;
    virtual QMessageBox::StandardButton message(const Message& message);
    virtual std::optional<QString> input(const QString& caption, const QString& prompt, const QString& value);
    virtual std::vector<os::Path> files(FileChoice choice, const FileRequest& request);
    virtual int modal(QDialog& dialog);
    virtual bool browse(const QUrl& address);

    /// `dialogs` is not owned; null gives the dialogs back to the user.
    static void replaceWith(Dialogs* dialogs);
};

}  // namespace ui
