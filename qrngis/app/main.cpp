#include <QMainWindow>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv, "qrngis");
    QMainWindow window;
    window.show();
    return application.exec();
}
