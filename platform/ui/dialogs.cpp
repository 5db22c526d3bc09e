#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>

#include "platform/ui/text.h"

namespace ui {
namespace {

Dialogs* replacement = nullptr;

Dialogs& dialogs() {
    static Dialogs user;
    return replacement ? *replacement : user;
}

QString withLineBreaks(QString text) { return text.replace("\r\n", "\n").replace('\r', '\n'); }

QString captionFor(QMessageBox::Icon icon) {
    switch (icon) {
        case QMessageBox::Information: return "Information";
        case QMessageBox::Warning: return "Warning";
        case QMessageBox::Critical: return "Error";
        case QMessageBox::Question: return "Confirm";
        default: return QApplication::applicationName();
    }
}

/// A dialog may well be asked for in the middle of long work, under the hourglass.
int runWithArrow(QDialog& dialog) {
    const bool busy = QApplication::overrideCursor();
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    if (busy) QApplication::restoreOverrideCursor();
    return result;
}

QWidget* owner() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

std::optional<os::Path> firstOf(const std::vector<os::Path>& paths) {
    return paths.empty() ? std::nullopt : std::optional(paths.front());
}

void startAt(QFileDialog& dialog, const os::Path& start) {
    if (start.empty()) return;
    const os::Path path = os::equalsIgnoringCase(start.native(), "c:\\") ? os::homeFolder() : os::resolve(start);
    if (QFileInfo(toText(path)).isDir()) return dialog.setDirectory(toText(path));
    if (path.has_parent_path()) dialog.setDirectory(toText(path.parent_path()));
    dialog.selectFile(toText(path.filename()));
}

/// The desktop's own dialogs have no room for the box.
void addReadOnlyBox(QFileDialog& dialog, bool& ticked) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* box = new QCheckBox("Open as &read-only");
    box->setObjectName("openReadOnly");
    box->setChecked(ticked);
    QObject::connect(box, &QCheckBox::toggled, [&ticked](bool on) { ticked = on; });
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(box, grid->rowCount(), 1);
}

}  // namespace

void Dialogs::replaceWith(Dialogs* dialogs) { replacement = dialogs; }

QMessageBox::StandardButton Dialogs::message(const Message& message) {
    const QString caption = message.caption.isEmpty() ? captionFor(message.icon) : message.caption;
    QMessageBox box(message.icon, caption, withLineBreaks(message.text), message.buttons, owner());
    box.setTextFormat(Qt::PlainText);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        constexpr int roomForCaption = 200;
        grid->addItem(new QSpacerItem(roomForCaption, 0, QSizePolicy::Minimum), grid->rowCount(), 0, 1, -1);
    }
    return QMessageBox::StandardButton(runWithArrow(box));
}

std::optional<QString> Dialogs::input(const QString& caption, const QString& prompt, const QString& value) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(withLineBreaks(prompt));
    dialog.setTextValue(value);
    dialog.resize(dialog.sizeHint().expandedTo({420, 0}));
    return runWithArrow(dialog) ? std::optional(dialog.textValue()) : std::nullopt;
}

std::vector<os::Path> Dialogs::files(FileChoice choice, const FileRequest& request) {
    QFileDialog dialog(owner(), request.title);
    dialog.setObjectName(request.name);
    if (request.openReadOnly) addReadOnlyBox(dialog, *request.openReadOnly);
    dialog.setNameFilters(nameFilters(request.filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(request.defaultExtension);
    switch (choice) {
        case FileChoice::Open: dialog.setFileMode(QFileDialog::ExistingFile); break;
        case FileChoice::OpenMany: dialog.setFileMode(QFileDialog::ExistingFiles); break;
        case FileChoice::Save:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
            break;
        case FileChoice::Folder:
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            break;
    }
    startAt(dialog, request.start);

    std::vector<os::Path> paths;
    if (runWithArrow(dialog))
        for (const QString& file : dialog.selectedFiles()) paths.push_back(toPath(file));
    return paths;
}

int Dialogs::modal(QDialog& dialog) { return runWithArrow(dialog); }
bool Dialogs::browse(const QUrl& address) { return QDesktopServices::openUrl(address); }

QStringList nameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString given = QString(parts[i + 1]).replace("*.*", "*").replace(';', ' ');
        QString masks;
        for (const QChar c : given)
            masks += c.isLetter() ? QString("[%1%2]").arg(c.toLower()).arg(c.toUpper()) : QString(c);
        // The plain masks come first: a save dialog gives the typed name the extension of the first one.
        filters << parts[i] + " (" + (masks == given ? given : given + ' ' + masks).simplified() + ")";
    }
    return filters;
}

QMessageBox::StandardButton MessageDlg(const Message& message) { return dialogs().message(message); }
void ShowMessage(const QString& text) { MessageDlg({text}); }
void ShowInformation(const QString& text) { MessageDlg({text, QMessageBox::Information}); }
void ShowWarning(const QString& text) { MessageDlg({text, QMessageBox::Warning}); }
void ShowError(const QString& text) { MessageDlg({text, QMessageBox::Critical}); }

bool Confirm(const QString& question) {
    return MessageDlg({question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
}

std::optional<QString> InputQuery(const QString& caption, const QString& prompt, const QString& value) {
    return dialogs().input(caption, prompt, value);
}

std::optional<os::Path> chooseFileToOpen(const FileRequest& request) {
    return firstOf(dialogs().files(Dialogs::FileChoice::Open, request));
}
std::vector<os::Path> chooseFilesToOpen(const FileRequest& request) {
    return dialogs().files(Dialogs::FileChoice::OpenMany, request);
}
std::optional<os::Path> chooseFileToSave(const FileRequest& request) {
    return firstOf(dialogs().files(Dialogs::FileChoice::Save, request));
}

std::optional<os::Path> chooseFolder(const QString& title, const os::Path& start) {
    return firstOf(dialogs().files(Dialogs::FileChoice::Folder, {.title = title, .start = start}));
}

int showModal(QDialog& dialog) { return dialogs().modal(dialog); }

void openWebPage(const QUrl& address) {
    const bool isWeb = address.scheme() == "http" || address.scheme() == "https";
    if (!isWeb || !dialogs().browse(address)) ShowWarning("Cannot open this web page: " + address.toDisplayString());
}

void openSitePage(const QString& site, const QString& key, const QString& path) {
    if (site.isEmpty())
        return ShowInformation("This web page is not available: " + key + " is not set in deployment.ini.");
    const QString root = site.contains("://") ? site : "https://" + site;
    openWebPage(QUrl(root.endsWith('/') && path.startsWith('/') ? root + path.mid(1) : root + path));
}

}  // namespace ui
