#include "dbengine/windows/window_hooks.h"

#include "dbengine/base/host.h"
#include "dbengine/windows/message_window.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace dbengine {
namespace {

class ProgressWindow : public Progress {
public:
    explicit ProgressWindow(const std::string& caption)
        : window_(TVkProgress100::CreateProgress(QString::fromStdString(caption))) {}
    void step() override { window_->DoProgress(); }

private:
    std::unique_ptr<TVkProgress100> window_;
};

QMessageBox::Icon iconFor(MessageStyle style) {
    if (style == MessageStyle::Error) return QMessageBox::Critical;
    return style == MessageStyle::Warning ? QMessageBox::Warning : QMessageBox::Information;
}

}  // namespace

void installWindowHooks() {
    hostHooks.showMessage = [](const std::string& text, const std::string& caption, MessageStyle style) {
        ui::MessageDlg(
            {.text = QString::fromStdString(text), .icon = iconFor(style), .caption = QString::fromStdString(caption)});
    };
    hostHooks.openProgress = [](const std::string& caption) { return std::make_unique<ProgressWindow>(caption); };
    hostHooks.processMessages = [] {
        ui::processPaintEvents();
        return !QCoreApplication::closingDown();
    };
    // The tables are closed after the application object has gone.
    qAddPostRoutine([] { hostHooks = {}; });
}

}  // namespace dbengine
