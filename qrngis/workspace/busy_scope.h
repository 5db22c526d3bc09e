#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include "platform/ui/application.h"
#include "qrngis/workspace/workspace.h"

class QProgressBar;

namespace qrngis {

/// Held by every command that may take long. While it lives the map keeps its last picture, and clicks, keys, drops
/// and close boxes are thrown away, so no layer is closed under the running work and no command starts twice. Dialogs
/// that the work itself opens can still be answered.
class BusyScope : private QObject {
public:
    /// A non-empty `announcement` is shown over the map.
    explicit BusyScope(Workspace& workspace, const QString& announcement = {});
    ~BusyScope() override;

    /// For the map pack's long calls: shows the percentage and the bar of the main window.
    mappack::Progress progress() const { return workspace_.viewer().progress(); }
    /// The same, and it moves a window's own bar too, which is empty again when the call ends.
    mappack::Progress progress(QProgressBar& bar) const;
    /// The same for a loop of our own, which may call it on every turn. True when it did repaint, some ten times a
    /// second: the moment to bring a window's own progress texts up to date.
    bool report(qint64 position, qint64 end);

private:
    bool eventFilter(QObject* receiver, QEvent* event) override;

    Workspace& workspace_;
    mappack::TGIS_ViewerWnd::Lock lock_;
    ui::WaitCursor cursor_;
    QPointer<QWidget> modalAtStart_;
    QElapsedTimer sinceStart_;
    qint64 lastReport_ = 0;
};

}  // namespace qrngis
