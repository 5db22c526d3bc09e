#include "dbtool/app/main_window.h"

#include <QMenuBar>
#include <QScreen>

#include "dbtool/windows/about_box.h"
#include "dbtool/windows/browse_window.h"
#include "dbtool/windows/create_window.h"
#include "dbtool/windows/merge_window.h"
#include "dbtool/windows/settings_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/status_bar.h"

namespace dbtool {
namespace {

void work(QDialog&& window) { ui::showModal(window); }

}  // namespace

TForm1::TForm1(os::Path program) : program_(std::move(program)), state_{program_.parent_path()} {
    setObjectName("TForm1");
    setWindowTitle("Velquist Norvane Version 03.02.23.1");
    QApplication::setWindowIcon(QIcon(":/dbtool/app/resources/norvane.svg"));
    buildMenu();

    auto* emblem = new QLabel;
    emblem->setPixmap(windowIcon().pixmap(128));
    emblem->setAlignment(Qt::AlignCenter);
    setCentralWidget(emblem);
    setStatusBar(ui::named<ui::StatusBar>("StatusBar1"));
    resize(642, 456);
    move(screen()->availableGeometry().center() - rect().center());
}

void TForm1::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("AdvMainMenu1");
    bar->addMenu("&File")->addAction(ui::action("Exit1", "Exit", this, &TForm1::Exit1Click));
    bar->addMenu("&Tools")->addActions({ui::action("dBCreate1", "dBCreate", this, &TForm1::dBCreate1Click),
                                        ui::action("dBrowse1", "dBrowse", this, &TForm1::dBrowse1Click),
                                        ui::action("dBMerge1", "dBMerge", this, &TForm1::dBMerge1Click)});
    bar->addMenu("&Settings")->addAction(ui::action("StartupINI1", "Start-up (INI) ", this, &TForm1::StartupINI1Click));

    QMenu* help = bar->addMenu("&Help");
    help->addAction(ui::action("Guide1", "&Guide", this, &TForm1::Guide1Click));
    QMenu* datasets = help->addMenu("&Datasets");
    datasets->addAction("&County/CBSA Trends");
    datasets->addAction("School District Trends");
    datasets->setEnabled(false);
    help->addAction(ui::action("About1", "&About", this, &TForm1::About1Click));
}

void TForm1::dBCreate1Click() { work(TDBFCreate(state_, this)); }
void TForm1::dBrowse1Click() { work(Tfrmdbrowse(state_, this)); }
void TForm1::dBMerge1Click() { work(Tmerge23fullf(this)); }
void TForm1::StartupINI1Click() { work(Toptionsgisf(state_, this)); }
void TForm1::Guide1Click() { openPublisherPage(state_, "/quendral.htm"); }
void TForm1::About1Click() { work(TAboutgisf(program_, this)); }

}  // namespace dbtool
