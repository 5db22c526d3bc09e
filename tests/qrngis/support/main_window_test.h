#pragma once

#include <gmock/gmock.h>

#include "platform/os/desktop.h"
#include "qrngis/app/main_window.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"

namespace test {

/// The real main window in an installation of its own: a temporary program folder with the shipped data and settings.
/// The machine counts as online. Change the installation, if need be, and call `start`.
class MainWindowTest : public testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    /// Ends the running QRNGIS, if there is one, and starts anew.
    void start(const QString& fileToOpen = {});
    void setIni(const char* file, const char* section, const char* key, const std::string& value);

    qrngis::Workspace& workspace() { return window->workspace(); }
    mappack::TGIS_ViewerWnd& viewer() { return workspace().viewer(); }
    mappack::MapDocument& map() { return workspace().map(); }
    /// Bottom first.
    QStringList layerNames();
    QString status(qrngis::StatusPanel panel = qrngis::StatusPanel::Message);

    /// Chooses a menu entry or tool button of the main window by its object name.
    void choose(const char* command) { click(*window, command); }
    /// A window other than the main one, by its class name.
    QWidget& form(const char* name) { return find(*window, name); }
    /// Selects a layer with a real click in the legend.
    void clickLayer(const QString& name);
    /// The pixel of the viewer that shows this place.
    QPoint pixelAt(double latitude, double longitude);

    TemporaryFolder installation;
    TemporaryFolder folder;  ///< For the test's own files.
    ScriptedDialogs dialogs;
    std::unique_ptr<qrngis::TfrmMain> window;

private:
    os::Desktop realDesktop_ = os::desktop();
};

}  // namespace test
