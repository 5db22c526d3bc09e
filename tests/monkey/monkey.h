#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <random>

#include "platform/ui/dialogs.h"

namespace test {

/// Works a program at random: clicks, drags, keys, commands and answers. $MONKEY_SEED and $MONKEY_STEPS make another
/// or a longer run, and $MONKEY_LOG prints each gesture: the steps left, the time so far, the window and the control.
class Monkey : private ui::Dialogs {
public:
    /// It types `words` and the names of `files`, chooses among `files`, and works in the folder of the first.
    Monkey(QStringList words, std::vector<os::Path> files);
    ~Monkey() override;

    /// Returns how many different windows it got to.
    size_t play(QWidget& mainWindow);

private:
    QMessageBox::StandardButton message(const ui::Message& message) override;
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return any(words_); }
    std::vector<os::Path> files(FileChoice choice, const ui::FileRequest& request) override;
    int modal(QDialog& dialog) override;
    bool browse(const QUrl&) override { return true; }

    void step(QWidget& top);
    void useMouse(QWidget& control);
    void log(const QObject& target, const QString& gesture) const;

    int below(qsizetype limit) { return int(random_() % size_t(std::max<qsizetype>(limit, 1))); }
    template <class List>
    typename List::value_type any(const List& list) {
        return *std::next(list.begin(), below(std::ssize(list)));
    }

    QStringList words_;
    std::vector<os::Path> files_;
    os::Path startFolder_ = std::filesystem::current_path();
    std::mt19937 random_;
    int stepsLeft_;
    QPointer<QWidget> window_;  ///< The one being worked.
    QSet<QString> visited_;
    QElapsedTimer clock_;  ///< For the log, where a slow gesture stands out.
    QTimer dismisser_;     ///< Closes menus and dialogs that run their own event loop.
};

}  // namespace test
