#pragma once

#include "platform/ui/form.h"
#include "qrngis/workspace/busy_scope.h"

class QLabel;
class QProgressBar;

namespace qrngis {

class TfrmProgress : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmProgress(QWidget* owner);

    QLabel* const labelTitle;
    QLabel* const labelMessage;
    QProgressBar* const ProgressBar1;
};

/// The progress window of a long loop, which is a BusyScope too. It closes with this object at the latest.
class ProgressWindow {
public:
    explicit ProgressWindow(Workspace& workspace) : workspace_(workspace), busy_(workspace) {}

    void OpenProgressWindow(const QString& title, const QString& message);
    /// An empty text keeps the one shown before. A loop may call it on every turn.
    void UpdateProgressWindow(const QString& title, const QString& message, int position, int maximum);
    void CloseProgressWindow() { window_.reset(); }

private:
    Workspace& workspace_;
    BusyScope busy_;
    std::unique_ptr<TfrmProgress> window_;
    QElapsedTimer sincePaint_;
};

}  // namespace qrngis
