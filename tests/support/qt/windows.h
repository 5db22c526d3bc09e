#pragma once

#include <QWidget>
#include <deque>
#include <ostream>

#include "platform/ui/dialogs.h"

/// Lets GoogleTest show a text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace test {

/// While it lives, it answers every dialog from its queues and records what was shown. With an empty queue a message
/// box is closed and any other dialog is cancelled.
class ScriptedDialogs : public ui::Dialogs {
public:
    ScriptedDialogs() { replaceWith(this); }
    ~ScriptedDialogs() override { replaceWith(nullptr); }

    std::deque<QMessageBox::StandardButton> buttons;  ///< For boxes with more than one button.
    std::deque<QString> inputs;
    std::deque<std::vector<os::Path>> choices;  ///< For file and folder dialogs.
    bool openReadOnly = false;                  ///< For a file dialog that has such a check box.
    /// Each works one of our own modal dialogs, which is showing; one that it leaves open is cancelled.
    std::deque<std::function<void(QDialog&)>> visitors;

    std::vector<QString> messages;
    std::vector<QUrl> pages;

    /// The messages since the last call.
    std::vector<QString> takeMessages() { return std::exchange(messages, {}); }

private:
    QMessageBox::StandardButton message(const ui::Message& message) override;
    std::optional<QString> input(const QString&, const QString&, const QString&) override;
    std::vector<os::Path> files(FileChoice, const ui::FileRequest&) override;
    int modal(QDialog& dialog) override;
    bool browse(const QUrl& address) override;
};

/// The control, command or child window of that name. Throws when there is none.
template <class Control = QWidget>
Control& find(const QObject& window, const char* name) {
    auto* control = window.findChild<Control*>(name);
    if (!control) throw std::runtime_error(std::string("no control ") + name);
    return *control;
}

/// Presses a button or triggers a command.
void click(const QObject& window, const char* name);

/// Types `text` over an edit's content, or picks the entry of a combo box that starts with it.
void enter(const QObject& window, const char* name, const QString& text);

}  // namespace test
