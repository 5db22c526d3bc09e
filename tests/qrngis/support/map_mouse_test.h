#pragma once

#include <QTest>

#include "platform/ui/status_bar.h"
#include "qrngis/workspace/geodesy.h"
#include "tests/qrngis/support/main_window_test.h"

namespace test {

/// The running main window, with real mouse events for its map.
class MapMouseTest : public MainWindowTest {
protected:
    MapMouseTest() { start(); }

    void leftClick(QPoint pixel) { QTest::mouseClick(&viewer(), Qt::LeftButton, {}, pixel); }
    void rightClick(QPoint pixel) { QTest::mouseClick(&viewer(), Qt::RightButton, {}, pixel); }
    void moveMouse(QPoint pixel, Qt::MouseButtons held = {}) {
        QMouseEvent move(QEvent::MouseMove, pixel, viewer().mapToGlobal(pixel), Qt::NoButton, held, {});
        QApplication::sendEvent(&viewer(), &move);
    }

    /// Pans the map until a pixel shows exactly this place, and returns that pixel.
    QPoint panTo(qrngis::LatLon place) {
        const QPoint pixel(200, 150);
        const mappack::Point wanted = LatLonToMapPoint(map().coordinateSystem(), place);
        const mappack::Point shown = viewer().screenToMap(pixel), centre = viewer().view().centre;
        viewer().centreOn({centre.x + wanted.x - shown.x, centre.y + wanted.y - shown.y});
        return pixel;
    }

    /// Whether a tool draws over the map's picture.
    bool showsRubberBand() {
        const QImage shown = viewer().grab().toImage();
        return shown != viewer().picture().image.convertToFormat(shown.format());
    }

    qrngis::MapToolMode toolMode() { return workspace().environment().CURRENT_mode; }
    QString statusOf(const char* formName) { return find<ui::StatusBar>(form(formName), "StatusBar1").text(); }
};

}  // namespace test
