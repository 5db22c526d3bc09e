#pragma once

#include <QApplication>
#include <functional>

namespace ui {

/// Runs `work`. An exception that leaves it is shown in one error box, and the result is false.
bool guarded(const std::function<void()>& work);

/// QObject::connect with a guarded handler. Qt's own frames don't clean up when an exception passes through them, so
/// every handler that can throw is connected this way. `handler` is a member function of `receiver` or a callable, and
/// takes all of the signal's arguments or none.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Receiver* receiver, Handler handler) {
    const auto call = [=](const auto&... arguments) {
        if constexpr (std::is_invocable_v<Handler, Receiver*> && std::is_member_pointer_v<Handler>)
            (receiver->*handler)();
        else if constexpr (std::is_member_pointer_v<Handler>)
            (receiver->*handler)(arguments...);
        else if constexpr (std::is_invocable_v<Handler>)
            handler();
        else
            handler(arguments...);
    };
    if constexpr (std::is_member_pointer_v<Handler> ? std::is_invocable_v<Handler, Receiver*>
                                                    : std::is_invocable_v<Handler>) {
        return QObject::connect(sender, signal, receiver, [=] { guarded([&] { call(); }); });
    } else {
        return [&]<class Class, class... Arguments>(void (Class::*)(Arguments...)) {
            return QObject::connect(sender, signal, receiver,
                                    [=](Arguments... arguments) { guarded([&] { call(arguments...); }); });
        }(signal);
    }
}

/// Shows the hourglass while it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    WaitCursor(const WaitCursor&) = delete;
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

/// Lets windows repaint in the middle of long work. Clicks and keys wait until the work is over.
void processPaintEvents();

/// The application object of all three programs. It shows any exception that leaves an event handler, and goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv, const QString& name);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
