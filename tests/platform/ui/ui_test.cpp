#include <gmock/gmock.h>

#include <QDir>
#include <QLineEdit>
#include <QTimer>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "tests/support/qt/windows.h"

namespace ui {
namespace {

using testing::ElementsAre;

TEST(Dialogs, FilterMasksMatchInAnyCaseAndBeginWithAPlainOne) {
    const QStringList filters = nameFilters("Layers (*.shp)|*.shp;*.TIF|All|*.*");
    EXPECT_THAT(filters, ElementsAre("Layers (*.shp) (*.shp *.TIF *.[sS][hH][pP] *.[tT][iI][fF])", "All (*)"));
}

TEST(Dialogs, OnlyWebAddressesReachTheBrowser) {
    test::ScriptedDialogs dialogs;
    openWebPage(QUrl("https://example.org/guide"));
    openWebPage(QUrl("file:///bin/sh"));
    EXPECT_THAT(dialogs.pages, ElementsAre(QUrl("https://example.org/guide")));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST(Handlers, AnExceptionIsShownOnceAndTheProgramGoesOn) {
    test::ScriptedDialogs dialogs;
    QWidget window;
    auto* edit = named<QLineEdit>("edit");
    window.setLayout(row({edit, stretch, button("bbtn", "Go", &window, [] { throw std::runtime_error("clicked"); })}));
    on(edit, &QLineEdit::textEdited, &window,
       [](const QString& text) { throw std::runtime_error(text.toStdString()); });
    test::click(window, "bbtn");
    test::enter(window, "edit", "typed");

    struct Thrower : QObject {
        bool event(QEvent*) override { throw std::runtime_error("event"); }
    } thrower;
    QEvent event(QEvent::User);
    QApplication::sendEvent(&thrower, &event);
    EXPECT_THAT(dialogs.messages, ElementsAre("clicked", "typed", "event"));
}

TEST(Form, TellsOfEachShowingAndClosingOnce) {
    struct Probe : Form {
        Probe() : Form("Probe", "", nullptr) {}
        void FormShow() override { log += "show "; }
        bool FormCloseQuery() override { return mayClose; }
        void FormClose() override { log += "close "; }
        std::string log;
        bool mayClose = false;
    } form;
    form.present();
    form.present();
    form.close();
    EXPECT_TRUE(form.isVisible());
    form.mayClose = true;
    form.close();
    QTimer::singleShot(0, &form, &QDialog::accept);
    EXPECT_EQ(showModal(form), QDialog::Accepted);
    EXPECT_EQ(form.log, "show close show close ");
}

}  // namespace
}  // namespace ui
