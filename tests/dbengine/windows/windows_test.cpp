#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "dbengine/base/error.h"
#include "dbengine/base/host.h"
#include "dbengine/windows/message_window.h"
#include "dbengine/windows/window_hooks.h"
#include "tests/support/qt/windows.h"

namespace dbengine {
namespace {

QString textOf(const TVkMsg& window) { return test::find<QLabel>(window, "FMessagePanel").text().trimmed(); }

TEST(MessageWindow, GrowsButNeverShrinksAndStandsOverTheActiveWindow) {
    QWidget active;
    active.setGeometry(100, 100, 500, 300);
    active.show();
    active.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
    TVkMsg window;
    window.Show("short");
    const int narrow = window.width();
    window.Show("a message that is a good deal longer");
    const QRect wide = window.geometry();
    EXPECT_GT(wide.width(), narrow);
    EXPECT_EQ(wide.center(), active.geometry().center());

    window.Show("short");
    window.Hide();
    window.Show();
    EXPECT_TRUE(window.isVisible() && window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.size(), wide.size());
    EXPECT_EQ(textOf(window), "short");
}

TEST(ProgressWindow, LosesAStrokeEachStepAndStartsAgain) {
    TVkProgress100 window;
    EXPECT_TRUE(window.isVisible() && !window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.geometry().center(), window.screen()->geometry().center());
    for (int left = 99; left >= 0; --left) {
        window.DoProgress();
        ASSERT_EQ(textOf(window), QString(left, '|'));
    }
    window.DoProgress();
    EXPECT_EQ(textOf(window), QString(100, '|'));
}

TEST(WindowHooks, ShowTheEnginesProgressAndErrors) {
    test::ScriptedDialogs dialogs;
    installWindowHooks();
    hostHooks.halt = [](int) {};
    {
        const std::unique_ptr<Progress> progress = openProgress("Appending...");
        EXPECT_THAT(QApplication::topLevelWidgets(),
                    testing::ElementsAre(testing::Property(&QWidget::windowTitle, "Appending...")));
    }
    EXPECT_THAT(QApplication::topLevelWidgets(), testing::IsEmpty());
    SetError(errFileNotFound, "a.dbf");
    EXPECT_THAT(dialogs.messages, testing::ElementsAre("Error # 2 (File not found)\r\na.dbf"));
    errorState = {};
    hostHooks = {};
}

}  // namespace
}  // namespace dbengine
