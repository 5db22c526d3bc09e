#include "qrngis/app/splash_window.h"

#include <QScreen>

#include "platform/ui/controls.h"

namespace qrngis {

TfrmSplash::TfrmSplash()
    : QWidget(nullptr, Qt::SplashScreen),
      lblVersion(ui::named<QLabel>("lblVersion", "welcome !")),
      lblSystemMessage(ui::named<QLabel>("lblSystemMessage", "messages from the system")),
      ProgressBar1(ui::named<QProgressBar>("ProgressBar1")) {
    setObjectName("TfrmSplash");
    setWindowTitle("GIS Tessoly");
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x17, 0x34, 0x4f));
    colours.setColor(QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Base, colours.color(QPalette::Window).lighter(140));
    setPalette(colours);

    auto* logo = new QLabel;
    logo->setPixmap(QIcon(":/qrngis/app/resources/qrngis.svg").pixmap(96));
    auto* name = new QLabel("QRNGIS");
    QFont large = font();
    large.setPointSize(28);
    large.setBold(true);
    name->setFont(large);
    lblSystemMessage->setAlignment(Qt::AlignCenter);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(6);

    setLayout(ui::column({ui::row({logo, ui::column({name, lblVersion, "Velquist"}), ui::stretch}), ui::stretch,
                          lblSystemMessage, ProgressBar1}));
    layout()->setContentsMargins(32, 32, 32, 20);
    resize(440, 230);
    move(screen()->availableGeometry().center() - rect().center());
}

}  // namespace qrngis
