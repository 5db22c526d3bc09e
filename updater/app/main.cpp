#include <QMainWindow>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv, "Updater");
    QMainWindow window;
    window.show();
    return application.exec();
}
