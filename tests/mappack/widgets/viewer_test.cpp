#include "mappack/widgets/viewer.h"

#include <gmock/gmock.h>

#include <QPainter>
#include <QTest>

#include "mappack/model/error.h"
#include "platform/ui/text.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"

namespace mappack {
namespace {

using testing::ElementsAre;

MATCHER_P2(IsNear, point, tolerance, "") { return std::hypot(arg.x - point.x, arg.y - point.y) <= tolerance; }

class Viewer : public testing::Test {
protected:
    Viewer() {
        auto layer = std::make_shared<TGIS_LayerVector>("square", CoordinateSystem::fromEpsg(3857));
        layer->addShape(Geometry::rectangle({0, 0, 1e5, 1e5}));
        layer->editStyle([](Style& style) { style.area.color = Qt::red; });
        square = &viewer.map().add(layer);
        viewer.resize(400, 300);
        viewer.show();
    }

    void drag(QPoint from, QPoint to) {
        QTest::mousePress(&viewer, Qt::LeftButton, {}, from);
        QTest::mouseMove(&viewer, (from + to) / 2);
        QTest::mouseRelease(&viewer, Qt::LeftButton, {}, to);
    }
    QColor shownAt(QPoint position) { return viewer.grab().toImage().pixelColor(position); }

    TGIS_ViewerWnd viewer;
    TGIS_LayerVector* square;
};

TEST_F(Viewer, ShowsTheFirstLayerWholeAndLaterOnesLeaveTheViewAlone) {
    EXPECT_TRUE(viewer.visibleExtent().contains(square->extent()));
    EXPECT_LT(viewer.visibleExtent().height(), 1.1e5);
    const Extent before = viewer.visibleExtent();
    viewer.open(ui::toText(test::sample("capitals.shp")));
    EXPECT_EQ(viewer.visibleExtent(), before);

    viewer.map().close();
    viewer.open(ui::toText(test::sample("capitals.shp")));
    EXPECT_TRUE(viewer.visibleExtent().contains(Point{-100, 40}));
}

TEST_F(Viewer, KeepsAUsableViewWhateverItIsGiven) {
    viewer.setScaleAsText("1:500000");
    EXPECT_NEAR(viewer.visibleExtent().width(), 400 / 96.0 * 0.0254 * 500000, 1e-3);
    const View before = viewer.view();
    for (const QString text : {"", "1:0", "0:5", "500", "1:x"}) EXPECT_THROW(viewer.setScaleAsText(text), Error);
    viewer.setVisibleExtent({});
    viewer.setVisibleExtent({0, 0, INFINITY, 1});
    viewer.setZoom(-1);
    viewer.zoomBy(NAN, {});
    viewer.centreOn({INFINITY, 0});
    EXPECT_EQ(viewer.view(), before);

    viewer.setVisibleExtent({7, 8, 7, 8});
    EXPECT_EQ(viewer.scaleAsText(), "1:50000");
    viewer.setZoom(INFINITY);
    EXPECT_EQ(viewer.scaleAsText(), "1:10");
}

TEST_F(Viewer, NavigatesByMode) {
    const Point grabbed = viewer.screenToMap({100, 100});
    drag({100, 100}, {160, 130});
    EXPECT_EQ(viewer.screenToMap({100, 100}), grabbed);

    viewer.setMode(TGIS_ViewerMode::Drag);
    drag({100, 100}, {160, 130});
    EXPECT_THAT(viewer.screenToMap({160, 130}), IsNear(grabbed, 1e-6));

    viewer.setMode(TGIS_ViewerMode::Zoom);
    const double zoom = viewer.zoom();
    QTest::mouseClick(&viewer, Qt::LeftButton, {}, {160, 130});
    EXPECT_DOUBLE_EQ(viewer.zoom(), 2 * zoom);
    QTest::mouseClick(&viewer, Qt::RightButton, {}, {160, 130});
    EXPECT_THAT(viewer.screenToMap({160, 130}), IsNear(grabbed, 1e-6));
    drag({210, 140}, {110, 120});
    EXPECT_NEAR(viewer.zoom(), 4 * zoom, 1e-9);
    EXPECT_THAT(viewer.view().centre, IsNear(grabbed, 1e-6));
}

TEST_F(Viewer, TellsOfWheelNotchesShiftAndContextMenus) {
    std::vector<std::string> told;
    QObject::connect(&viewer, &TGIS_ViewerWnd::wheelUp, [&] { told.push_back("up"); });
    QObject::connect(&viewer, &TGIS_ViewerWnd::wheelDown, [&] { told.push_back("down"); });
    QObject::connect(&viewer, &TGIS_ViewerWnd::keyUp, [&] { told.push_back("released"); });
    QObject::connect(&viewer, &TGIS_ViewerWnd::contextPopup, [&] { told.push_back("menu"); });
    QObject::connect(&viewer, &TGIS_ViewerWnd::mouseDown, [&] { viewer.setMode(TGIS_ViewerMode::Select); });
    const auto send = [&](QEvent&& event) { QApplication::sendEvent(&viewer, &event); };

    for (const int angle : {60, 60, -240}) send(QWheelEvent({}, {}, {}, {0, angle}, {}, {}, Qt::NoScrollPhase, false));
    QTest::keyPress(&viewer, Qt::Key_Shift);
    send(QFocusEvent(QEvent::FocusOut));
    viewer.setMode(TGIS_ViewerMode::Edit);
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(&viewer, Qt::RightButton);
        send(QContextMenuEvent(QContextMenuEvent::Mouse, {}, {}));
    }
    EXPECT_THAT(told, ElementsAre("up", "down", "down", "released", "menu"));
}

TEST_F(Viewer, KeepsItsPictureWhileLockedAndPaintsExtrasOverIt) {
    QObject::connect(&viewer, &TGIS_ViewerWnd::paintExtra,
                     [](QPainter& painter) { painter.fillRect(190, 200, 20, 20, Qt::blue); });
    EXPECT_EQ(shownAt({200, 150}), Qt::red);
    {
        const TGIS_ViewerWnd::Lock lock(viewer, "Clipping...");
        square->clear();
        EXPECT_EQ(shownAt({200, 150}), Qt::red);
    }
    EXPECT_EQ(shownAt({200, 150}), Qt::white);
    EXPECT_EQ(shownAt({200, 210}), Qt::blue);
}

TEST_F(Viewer, StaysOnThePlaceWhenTheCoordinateSystemChanges) {
    viewer.setVisibleExtent({1e4, 6e4, 3e4, 8e4});
    const Point place = viewer.map().coordinateSystem().toWgs84(viewer.view().centre);
    viewer.map().setCoordinateSystem(CoordinateSystem::wgs84());
    EXPECT_THAT(viewer.view().centre, IsNear(place, 1e-3));
    EXPECT_NEAR(viewer.visibleExtent().height(), 0.18, 0.01);
    EXPECT_EQ(shownAt({200, 150}), Qt::red);
}

TEST_F(Viewer, AProjectComesBackAsItLookedAndABadFileChangesNothing) {
    const test::TemporaryFolder folder;
    const QString project = ui::toText(folder.path() / "map.gis");
    viewer.map().remove("square");
    viewer.open(ui::toText(test::sample("states.shp")));
    viewer.map().find("states")->editStyle([](Style& style) {
        style.classification = {"POP", "", {{5e6, Qt::green}, {INFINITY, Qt::yellow}}};
        style.label.field = "NAME";
    });
    viewer.setVisibleExtent({-14e6, 2.4e6, -7.3e6, 7e6});
    const QImage saved = viewer.picture().image;
    viewer.saveProject(project);

    viewer.map().close();
    EXPECT_THAT(viewer.open(project), testing::IsEmpty());
    EXPECT_THROW(viewer.open(ui::toText(folder.path() / "missing.gis")), Error);
    EXPECT_TRUE(viewer.picture().image == saved);
}

}  // namespace
}  // namespace mappack
