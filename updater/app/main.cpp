#include "platform/os/process.h"
#include "platform/ui/application.h"
#include "platform/ui/text.h"
#include "updater/app/update_window.h"
#include "updater/flow/process_control.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv, "Auto Update");
    updater::TfrmAutoUpdateTessoly window(os::programFolder());
    QObject::connect(&window, &updater::TfrmAutoUpdateTessoly::updated, [] { updater::TTerminateThread(); });
    bool started = false;
    ui::guarded([&] { started = window.FormCreate(ui::toPath(application.arguments().value(1))); });
    return started ? application.exec() : 1;
}
