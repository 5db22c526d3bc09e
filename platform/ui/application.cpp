#include "platform/ui/application.h"

#include <QThread>
#include <clocale>

#include "platform/ui/dialogs.h"

namespace ui {

bool guarded(const std::function<void()>& work) {
    QString text;
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        text = "Out of memory.";
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    }
    ShowError(text);
    return false;
}

void processPaintEvents() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

Application::Application(int& argc, char** argv, const QString& name) : QApplication(argc, argv) {
    setApplicationName(name);
    std::setlocale(LC_NUMERIC, "C");  // Qt has just set the user's, and numbers in files always have a point
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    bool handled = true;
    const auto deliver = [&] { handled = QApplication::notify(receiver, event); };
    guarded(std::cref(deliver));
    return handled;
}

}  // namespace ui
