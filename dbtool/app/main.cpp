#include <QMainWindow>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv, "Norvane");
    QMainWindow window;
    window.show();
    return application.exec();
}
