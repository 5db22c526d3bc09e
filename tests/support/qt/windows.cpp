#include "tests/support/qt/windows.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace test {
namespace {

template <class T>
std::optional<T> takeFirst(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T first = std::move(queue.front());
    queue.pop_front();
    return first;
}

}  // namespace

QMessageBox::StandardButton ScriptedDialogs::message(const ui::Message& message) {
    messages.push_back(message.text);
    if (message.buttons == QMessageBox::Ok) return QMessageBox::Ok;
    return takeFirst(buttons).value_or(message.buttons & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::No);
}

std::optional<QString> ScriptedDialogs::input(const QString&, const QString&, const QString&) {
    return takeFirst(inputs);
}

std::vector<os::Path> ScriptedDialogs::files(FileChoice, const ui::FileRequest& request) {
    if (request.openReadOnly) *request.openReadOnly = openReadOnly;
    return takeFirst(choices).value_or(std::vector<os::Path>());
}

int ScriptedDialogs::modal(QDialog& dialog) {
    dialog.show();
    if (const auto visitor = takeFirst(visitors)) (*visitor)(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

bool ScriptedDialogs::browse(const QUrl& address) {
    pages.push_back(address);
    return true;
}

void click(const QObject& window, const char* name) {
    if (auto* command = window.findChild<QAction*>(name)) return command->trigger();
    find<QAbstractButton>(window, name).click();
}

void enter(const QObject& window, const char* name, const QString& text) {
    QWidget& control = find(window, name);
    if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        const int index = combo->findText(text, Qt::MatchStartsWith);
        if (index < 0 && !combo->isEditable()) throw std::runtime_error("no entry " + text.toStdString());
        if (index < 0) return combo->setEditText(text);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    } else if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        edit->selectAll();
        edit->insert(text);
    } else {
        control.setProperty(control.property("plainText").isValid() ? "plainText" : "value", text);
    }
}

}  // namespace test
