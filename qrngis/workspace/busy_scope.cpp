#include "qrngis/workspace/busy_scope.h"

#include <QEvent>
#include <QProgressBar>

namespace qrngis {
namespace {

constexpr qint64 repaintInterval = 100;  // ms

bool isInput(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::Shortcut: return true;
        case QEvent::Close: return event.spontaneous();
        default: return false;
    }
}

}  // namespace

BusyScope::BusyScope(Workspace& workspace, const QString& announcement)
    : workspace_(workspace), lock_(workspace.viewer(), announcement), modalAtStart_(QApplication::activeModalWidget()) {
    ++workspace_.busyScopes_;
    qApp->installEventFilter(this);
    sinceStart_.start();
}

BusyScope::~BusyScope() {
    if (lastReport_ > 0) progress()(0, 0);
    if (sinceStart_.elapsed() > repaintInterval) workspace_.keepAlive();  // for the clicks still in the queue
    --workspace_.busyScopes_;
}

mappack::Progress BusyScope::progress(QProgressBar& bar) const {
    return [&bar, mainWindow = progress()](std::int64_t position, std::int64_t end) {
        bar.setValue(end > 0 ? int(bar.maximum() * position / end) : 0);
        return mainWindow(position, end);
    };
}

bool BusyScope::report(qint64 position, qint64 end) {
    if (sinceStart_.elapsed() < lastReport_ + repaintInterval) return false;
    progress()(position, std::max<qint64>(end, 1));
    lastReport_ = sinceStart_.elapsed();
    return true;
}

bool BusyScope::eventFilter(QObject* receiver, QEvent* event) {
    if (!isInput(*event) || receiver->isWindowType()) return false;
    if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != modalAtStart_) return false;
    if (event->type() == QEvent::Close) event->ignore();
    return true;
}

}  // namespace qrngis
