#include "tests/qrngis/support/main_window_test.h"

#include <QTest>

#include "mappack/widgets/legend.h"
#include "platform/ui/status_bar.h"
#include "qrngis/workspace/geodesy.h"

namespace test {

MainWindowTest::MainWindowTest() {
    using std::filesystem::copy_options;
    copy(sourceFolder() / "data", installation / "data", copy_options::recursive);
    copy(sourceFolder() / "data/program", installation.path());
    for (const os::Path& made : os::listFiles(programFolder(), "fieldtitle.sqlite"))
        copy(made, installation.path(), copy_options::skip_existing);
    os::desktop().isOnline = [] { return true; };
}

MainWindowTest::~MainWindowTest() { os::desktop() = realDesktop_; }

void MainWindowTest::start(const QString& fileToOpen) {
    window.reset();
    window = std::make_unique<qrngis::TfrmMain>(installation / "qrngis");
    window->FormCreate(fileToOpen);
    QApplication::processEvents();
}

void MainWindowTest::setIni(const char* file, const char* section, const char* key, const std::string& value) {
    auto ini = os::IniFile::load(installation / file);
    ini.set(section, key, value);
    ini.save(installation / file);
}

QStringList MainWindowTest::layerNames() {
    QStringList names;
    for (const auto& layer : map().layers()) names << layer->name();
    return names;
}

QString MainWindowTest::status(qrngis::StatusPanel panel) { return workspace().statusBar().text(int(panel)); }

void MainWindowTest::clickLayer(const QString& name) {
    mappack::Legend& legend = workspace().legend();
    legend.refresh();
    const mappack::Layer* layer = map().find(name);
    ASSERT_TRUE(layer) << name.toStdString();
    QTreeWidgetItem* item = legend.findItems(layer->caption(), Qt::MatchExactly).value(0);
    ASSERT_TRUE(item) << name.toStdString();
    legend.scrollToItem(item);
    QTest::mouseClick(legend.viewport(), Qt::LeftButton, {}, legend.visualItemRect(item).center());
}

QPoint MainWindowTest::pixelAt(double latitude, double longitude) {
    return viewer().mapToScreen(qrngis::LatLonToMapPoint(map().coordinateSystem(), {latitude, longitude})).toPoint();
}

}  // namespace test
