#include <QLocale>

#include "dbengine/dataset/engine.h"
#include "dbengine/windows/window_hooks.h"
#include "dbtool/app/main_window.h"
#include "platform/os/process.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv, "Norvane");
    // With two digits for the year, nobody could tell 1940 from 2040.
    const QString dateFormat = QLocale::system().dateFormat(QLocale::ShortFormat).replace("yy", "yyyy");
    dbengine::InitEngine(dateFormat.toStdString());
    dbengine::installWindowHooks();
    dbtool::TForm1 window(os::programFile());
    window.show();
    return application.exec();
}
