#include "tests/monkey/monkey.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <iostream>

#include "platform/ui/text.h"

namespace test {
namespace {

int setting(const char* name, int fallback) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

/// The machine may have a real printer. A main window's print command only opens a preview.
bool mayPrint(const QObject& control, const QWidget& window) {
    return !qobject_cast<const QMainWindow*>(&window) &&
           (control.objectName() + control.property("text").toString()).contains("print", Qt::CaseInsensitive);
}

QList<QWidget*> openWindows(QWidget& top) {
    QList<QWidget*> windows{&top};
    for (QDialog* dialog : top.findChildren<QDialog*>())
        if (dialog->isVisible()) windows << dialog;
    return windows;
}

/// What takes the focus, is a button, or is the surface of a view.
QList<QWidget*> controlsOf(QWidget& window) {
    QList<QWidget*> controls{&window};
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const bool takesInput = widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(widget) ||
                                widget->objectName() == "qt_scrollarea_viewport";
        if (!takesInput || mayPrint(*widget, window) || !widget->isVisible() || !widget->isEnabled() ||
            widget->window() != &window)
            continue;
        const bool isLarge = widget->width() * widget->height() > 100'000;
        controls.insert(controls.size(), isLarge ? 6 : 1, widget);
    }
    return controls;
}

QList<QAction*> commandsOf(QWidget& window) {
    QList<QAction*> commands;
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (menu->parentWidget()->window() == &window || qobject_cast<QMenu*>(menu->parentWidget()))
            for (QAction* action : menu->actions())
                if (action->isEnabled() && !action->menu() && !action->isSeparator() && !mayPrint(*action, window))
                    commands << action;
    return commands;
}

}  // namespace

Monkey::Monkey(QStringList words, std::vector<os::Path> files)
    : words_(std::move(words)),
      files_(std::move(files)),
      random_(unsigned(setting("MONKEY_SEED", 1))),
      stepsLeft_(setting("MONKEY_STEPS", 600)) {
    words_ << ""
           << "0"
           << "-1"
           << "3"
           << "2.5"
           << "99999999999"
           << "'"
           << "-2147483649"
           << "1e308"
           << "NaN"
           << "%s%n"
           << "\\"
           << "Doña 日本" << QString(300, 'w') << ".";
    for (const os::Path& file : files_) words_ << ui::toText(file.filename());
    current_path(files_.front().parent_path());
    replaceWith(this);
    QObject::connect(&dismisser_, &QTimer::timeout, [] {
        for (QWidget* blocking : {QApplication::activePopupWidget(), QApplication::activeModalWidget()})
            if (blocking && QThread::currentThread()->loopLevel() > 0) blocking->close();
    });
    dismisser_.start(20);
    clock_.start();
}

Monkey::~Monkey() {
    replaceWith(nullptr);
    current_path(startFolder_);
}

size_t Monkey::play(QWidget& mainWindow) {
    while (stepsLeft_ > 0) {
        mainWindow.show();
        step(mainWindow);
    }
    return size_t(visited_.size());
}

void Monkey::step(QWidget& top) {
    --stepsLeft_;
    // Like a user, it stays a while in one window, so that what one click begins the next ones can carry on.
    const QList<QWidget*> windows = openWindows(top);
    if (!windows.contains(window_.data()) || below(4) == 0) window_ = below(3) == 0 ? &top : any(windows);
    QWidget& window = *window_;
    visited_ << window.metaObject()->className();
    const QList<QWidget*> controls = controlsOf(window);
    QWidget& control = *any(controls);
    const QList<QAction*> commands = commandsOf(window);
    auto* combo = qobject_cast<QComboBox*>(&control);

    // A window with hardly a control, such as an empty main window, is worked through its menus.
    if (!commands.isEmpty() && below(4) < (controls.size() > 2 ? 1 : 3)) {
        QAction* command = any(commands);
        log(*command, command->text());
        command->trigger();
    } else if (combo && combo->count() > 0) {
        log(control, "choose");
        combo->setCurrentIndex(below(combo->count()));
        emit combo->activated(combo->currentIndex());
    } else if (auto* edit = qobject_cast<QLineEdit*>(&control); edit && !edit->isReadOnly() && below(4) > 0) {
        const QString word = any(words_);
        log(control, "type " + word.left(40));
        edit->selectAll();
        edit->insert(word);
    } else if (below(4) == 0) {
        const Qt::Key key =
            any(std::array{Qt::Key_Return, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Tab, Qt::Key_PageDown,
                           Qt::Key_End, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_Space, Qt::Key_A, Qt::Key_7,
                           Qt::Key_Escape, Qt::Key_C, Qt::Key_Shift});
        log(control, QKeySequence(key).toString());
        QTest::keyClick(&control, key, below(6) == 0 ? Qt::ControlModifier : Qt::NoModifier);
    } else {
        useMouse(control);
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

void Monkey::useMouse(QWidget& control) {
    const QPointer<QWidget> alive(&control);
    const auto anywhere = [&] { return QPoint(1 + below(control.width() - 1), 1 + below(control.height() - 1)); };
    Qt::KeyboardModifiers modifiers;
    if (below(8) == 0) modifiers = below(2) == 0 ? Qt::ShiftModifier : Qt::ControlModifier;
    const auto send = [&](QEvent&& event) {
        if (alive && control.isVisible()) QApplication::sendEvent(&control, &event);
    };
    const auto press = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        send(QMouseEvent(type, at, control.mapToGlobal(at), button, held, modifiers));
    };
    const auto click = [&](Qt::MouseButton button, QPoint from, QPoint to) {
        log(control, QString("mouse %1 at %2,%3").arg(button).arg(from.x()).arg(from.y()));
        press(QEvent::MouseButtonPress, from, button, button);
        if (button == Qt::RightButton)
            send(QContextMenuEvent(QContextMenuEvent::Mouse, from, control.mapToGlobal(from), modifiers));
        press(QEvent::MouseMove, to, Qt::NoButton, button);
        press(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    };

    if (control.focusPolicy() & Qt::ClickFocus) control.setFocus();
    const QPoint from = anywhere(), to = below(4) == 0 ? anywhere() : from;
    if (below(10) == 0) {
        const int notches = any(std::array{-3, -1, 1, 2});
        log(control, QString("wheel %1 at %2,%3").arg(notches).arg(from.x()).arg(from.y()));
        return send(QWheelEvent(from, control.mapToGlobal(from), {}, {0, notches * QWheelEvent::DefaultDeltasPerStep},
                                Qt::NoButton, modifiers, Qt::NoScrollPhase, false));
    }
    // On a map or a large grid, a few clicks in a row, ended by a right click, draw a line or an area.
    if (control.width() * control.height() > 100'000 && below(4) == 0) {
        for (int vertices = 2 + below(5); vertices > 0; --vertices) click(Qt::LeftButton, anywhere(), anywhere());
        return click(Qt::RightButton, from, from);
    }
    const Qt::MouseButton button = below(6) == 0 ? Qt::RightButton : Qt::LeftButton;
    click(button, from, to);
    if (below(5) > 0) return;
    press(QEvent::MouseButtonDblClick, to, button, button);
    press(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

void Monkey::log(const QObject& target, const QString& gesture) const {
    if (!qEnvironmentVariableIsSet("MONKEY_LOG")) return;
    const auto* control = qobject_cast<const QWidget*>(&target);
    std::cerr << stepsLeft_ << ' ' << clock_.elapsed() << "ms "
              << (control ? control->window()->metaObject()->className() : "") << ' '
              << target.metaObject()->className() << ' ' << target.objectName().toStdString() << ": "
              << gesture.toStdString() << '\n';
}

QMessageBox::StandardButton Monkey::message(const ui::Message& message) {
    log(dismisser_, "box " + message.text.simplified().left(200));
    std::vector<QMessageBox::StandardButton> offered;
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (message.buttons.testFlag(QMessageBox::StandardButton(bit)))
            offered.push_back(QMessageBox::StandardButton(bit));
    return any(offered);
}

std::vector<os::Path> Monkey::files(FileChoice choice, const ui::FileRequest& request) {
    if (choice == FileChoice::Folder) return {files_.front().parent_path()};
    const QString masks = request.filter.section('|', 1, 1);
    os::Path file = any(files_);
    for (int tries = 0; tries < 20 && !QDir::match(masks, ui::toText(file.filename())); ++tries) file = any(files_);
    if (request.openReadOnly) *request.openReadOnly = below(4) == 0;
    log(dismisser_, QString("%1 %2%3").arg(request.name, ui::toText(file.filename()),
                                           request.openReadOnly && *request.openReadOnly ? " read-only" : ""));
    return {file};
}

int Monkey::modal(QDialog& dialog) {
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    for (int steps = below(200); steps > 0 && stepsLeft_ > 0 && dialog.isVisible(); --steps) step(dialog);
    if (dialog.isVisible()) dialog.reject();
    dialog.hide();
    return dialog.result();
}

}  // namespace test
