#include "platform/ui/show_at_once.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "platform/ui/application.h"

namespace ui {

void showAtOnce(QWidget& window) {
    window.show();
    const QDeadlineTimer patience(std::chrono::milliseconds(250));
    for (processPaintEvents(); !window.windowHandle()->isExposed() && !patience.hasExpired(); processPaintEvents())
        QThread::msleep(1);
}

}  // namespace ui
