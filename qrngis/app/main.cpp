#include "platform/os/process.h"
#include "platform/ui/application.h"
#include "qrngis/app/main_window.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv, "QRNGIS");
    const bool ran = ui::guarded([&] {
        qrngis::TfrmMain window(os::programFile());
        QObject::connect(
            &window, &qrngis::TfrmMain::finished, &application, [] { QApplication::exit(); }, Qt::QueuedConnection);
        window.FormCreate(application.arguments().value(1));
        application.exec();
    });
    return ran ? 0 : 1;
}
