#include <QClipboard>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTableWidget>

#include "mappack/widgets/legend.h"
#include "tests/qrngis/support/map_mouse_test.h"

namespace {

using namespace qrngis;
using mappack::CoordinateSystem;
using test::click;
using test::enter;
using test::find;
using testing::ElementsAre;

constexpr LatLon indianapolis{39.5, -86.2};

class GeoSelect : public test::MapMouseTest {
protected:
    GeoSelect() {
        clickLayer("counties");
        choose("menuItemGeoSelect");
    }

    QWidget& tool() { return form("TfrmGeoSelect"); }
    QListView& list() { return find<QListView>(tool(), "listboxGeoID"); }
    QStringList keys() { return static_cast<QStringListModel*>(list().model())->stringList(); }
    QString area() { return find<QLineEdit>(tool(), "editArea").text(); }
    QString total(const QString& field) {
        const auto& grid = find<QTableWidget>(tool(), "AdvStringGridProfile");
        const QTableWidgetItem* name = grid.findItems(field, Qt::MatchExactly).value(0);
        return name ? grid.item(name->row(), 1)->text() : "no row";
    }
    void selectSquare(LatLon centre, const QString& radius) {
        enter(tool(), "editRadius", radius);
        click(tool(), "bbtnSelectByCircleRadius");
        leftClick(panTo(centre));
    }

    QWidget& batch() { return form("TfrmGEOAPI"); }
    QString runBatch(const QString& sites) {
        choose("menuItemSiteAnalysis");
        find<QListWidget>(batch(), "cklistFields").item(3)->setCheckState(Qt::Checked);
        enter(batch(), "Memo1", sites);
        click(batch(), "bbtnStart");
        return find<QPlainTextEdit>(batch(), "Memo1").toPlainText();
    }
};

// The expected figures are GDAL's: Intersects and not Touches in the map's system, areas in an equal-area projection.
TEST_F(GeoSelect, AClickAndABatchGiveGdalsTotalsInAnyView) {
    const struct {
        int epsg;
        LatLon centre;
        QString miles;
        int counties;
        QString rate;
        double squareKilometres;
    } cases[] = {{3857, {34.231, -117.014}, "10.5", 1, "13.6", 52084.15},
                 {3857, indianapolis, "60", 50, "458.3", 49494.2},
                 {3857, {44.9, -93.2}, "35", 17, "125.4", 23935.86},
                 {4269, indianapolis, "60", 69, "641.9", 67117.33},
                 {4269, {44.9, -93.2}, "35", 26, "190.9", 36425.71}};
    enter(tool(), "cmbUnit2", "km2");
    for (const auto& site : cases) {
        for (const char* scale : {"1:80000000", "1:200000"}) {
            const QString line = QString("7,%1,%2,").arg(site.centre.latitude).arg(site.centre.longitude) + site.miles;
            SCOPED_TRACE(line.toStdString() + " at " + scale + " in " + std::to_string(site.epsg));
            map().setCoordinateSystem(CoordinateSystem::fromEpsg(site.epsg));
            viewer().setScaleAsText(scale);
            EXPECT_EQ(runBatch(line), line + "," + site.rate);
            EXPECT_EQ(keys().size(), site.counties);

            click(tool(), "bbtnClear");
            selectSquare(site.centre, site.miles);
            EXPECT_EQ(keys().size(), site.counties);
            EXPECT_EQ(total("UNEMPRATE"), site.rate);
            EXPECT_NEAR(area().toDouble(), site.squareKilometres, site.squareKilometres * 0.001);
        }
    }
    EXPECT_EQ(total("NAME"), "--");
    EXPECT_EQ(total("_key"), "no row");
}

TEST_F(GeoSelect, UpdateRadiusRedoesTheSamePlaceAfterTheViewChanged) {
    click(tool(), "bbtnUpdateRadius");
    EXPECT_THAT(keys(), ElementsAre());
    EXPECT_FALSE(map().find("_GEOSELECT_POLYGONS"));

    selectSquare(indianapolis, "200");
    map().setCoordinateSystem(CoordinateSystem::fromEpsg(4269));
    viewer().centreOn({-100, 30});
    enter(tool(), "editRadius", "60");
    click(tool(), "bbtnUpdateRadius");
    EXPECT_EQ(keys().size(), 69);
    EXPECT_EQ(total("UNEMPRATE"), "641.9");
    EXPECT_NEAR(area().toDouble(), 67117.33 * 0.3861, 25);
    EXPECT_EQ(toolMode(), MapToolMode::GEOSELECT_RADIUS1PT);
}

TEST_F(GeoSelect, ADraggedCircleAddsToTheSelectionWithoutDuplicates) {
    selectSquare(indianapolis, "1");
    const QStringList first = keys();
    const QPoint centre = panTo(indianapolis);
    const QPoint rim = centre + QPoint(0, qRound(125'000 * viewer().zoom()));

    click(tool(), "bbtnSelectBy2Point");
    QTest::mousePress(&viewer(), Qt::LeftButton, {}, centre);
    moveMouse(rim, Qt::LeftButton);
    EXPECT_TRUE(showsRubberBand());
    QTest::mouseRelease(&viewer(), Qt::LeftButton, {}, rim);
    EXPECT_FALSE(showsRubberBand());

    const mappack::GeometryView circle = map().findVector("_GEOSELECT")->geometry(1);
    EXPECT_EQ(circle.points.size(), 129);
    EXPECT_NEAR(circle.extent().width() * viewer().zoom(), 2 * (rim - centre).y(), 1e-6);
    EXPECT_GT(keys().size(), 30);
    EXPECT_EQ(keys().first(first.size()), first);
    EXPECT_EQ(keys().removeDuplicates(), 0);

    // The select command takes the copies off the map, so their keys must not stay to be listed twice.
    choose("menuItemSelect");
    selectSquare(indianapolis, "1");
    EXPECT_EQ(keys(), first);
}

TEST_F(GeoSelect, RemoveTakesOutTheClickedCopyOnly) {
    viewer().setScaleAsText("1:1000000");
    selectSquare(indianapolis, "60");
    click(tool(), "bbtnRemove");
    leftClick(panTo({39, -100}));
    EXPECT_EQ(statusOf("TfrmGeoSelect"), "50 record.");

    leftClick(panTo({39.78, -86.15}));
    EXPECT_EQ(statusOf("TfrmGeoSelect"), "49 record.");
    EXPECT_FALSE(keys().contains("18097"));
    const auto& counties = *map().findVector("counties");
    const double marion = counties.value(counties.find({.condition = "GEOID = '18097'"}).at(0), "UNEMPRATE").toDouble();
    EXPECT_NEAR(total("UNEMPRATE").toDouble(), 458.3 - marion, 1e-9);
    EXPECT_FALSE(counties.isModified());
}

TEST_F(GeoSelect, NeedsALayerAndKeysOneWithoutGeoidByUid) {
    clickLayer("land");
    selectSquare(indianapolis, "1");
    EXPECT_THAT(keys(), ElementsAre("1"));
    EXPECT_EQ(find<QLabel>(tool(), "lblIDType").text(), "GIS_UIDs Selected.");

    workspace().legend().setCurrentLayer(nullptr);
    leftClick({50, 50});
    click(tool(), "bbtnSelectByCircleRadius");
    choose("menuItemSiteAnalysis");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("select layer before do it.", "select layer.", "select layer."));
}

// Opening the project again leaves no layer current: every way of selecting then asks for one, Update Radius too,
// before any square was drawn.
TEST_F(GeoSelect, AfterTheProjectIsOpenedAgainEachSelectionAsksForALayer) {
    click(tool(), "bbtnSelectByCircleRadius");
    dialogs.choices = {{installation / "data/base/qrngis_base.gis"}};
    choose("menuItemOpen");
    ASSERT_EQ(workspace().currentLayer(), nullptr);

    click(tool(), "bbtnUpdateRadius");
    EXPECT_EQ(toolMode(), MapToolMode::GEOSELECT_RADIUS1PT);
    leftClick(panTo(indianapolis));
    click(tool(), "bbtnSelectBy2Point");
    leftClick(panTo(indianapolis));
    click(tool(), "bbtnSelectByCircleRadius");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("select layer before do it.", "select layer before do it.",
                                                    "select layer before do it.", "select layer."));
    EXPECT_TRUE(keys().isEmpty());
}

TEST_F(GeoSelect, KeysAreCopiedAndTotalsExported) {
    selectSquare(indianapolis, "60");
    QTest::keyClick(&list(), Qt::Key_C, Qt::ControlModifier);
    list().setCurrentIndex(list().model()->index(1, 0));
    QTest::keyClick(&list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "18011");
    QTest::keyClick(&list(), Qt::Key_A);
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), "18011");
    QTest::keyClick(&list(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), keys().join('\n') + '\n');

    dialogs.choices = {{folder / "profile.xls"}};
    click(tool(), "bbtnExportToeExcel");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("select GEIOD.", "done."));
    EXPECT_TRUE(exists(folder / "profile.xls"));
}

TEST_F(GeoSelect, ClosingClearsTheMapAndKeepsTheChoices) {
    enter(tool(), "cmbUnit", "km");
    selectSquare(indianapolis, "96.5604");
    click(tool(), "bbtnClose");
    EXPECT_EQ(toolMode(), MapToolMode::SINGLE_SELECT);
    EXPECT_FALSE(map().find("_GEOSELECT_POLYGONS"));
    EXPECT_THAT(keys(), ElementsAre());

    start();
    clickLayer("counties");
    EXPECT_EQ(find<QLineEdit>(tool(), "editRadius").text(), "96.5604");
    EXPECT_EQ(runBatch("1,39.5,-86.2,96.5604"), "1,39.5,-86.2,96.5604,458.3");
}

TEST_F(GeoSelect, ABatchWithHeaderAndTabsIsSaved) {
    choose("menuItemSiteAnalysis");
    click(batch(), "bbtnStart");
    click(batch(), "ckOutputFieldname");
    find(batch(), "radiogrpDelimiter").setProperty("value", 1);
    runBatch("a,39.5,-86.2,60\n\nb,39.5,-86.2,60\nc,44.9,-93.2,35\n");
    EXPECT_EQ(keys().size(), 17);
    EXPECT_EQ(toolMode(), MapToolMode::GEOSELECT_RADIUS1PT);

    dialogs.choices = {{folder / "sites.txt"}};
    click(batch(), "bbtnExportCSV");
    EXPECT_EQ(os::readFile(folder / "sites.txt"),
              "no\tlat\tlon\tradius\tUNEMPRATE\n"
              "a\t39.5\t-86.2\t60\t458.3\r\nb\t39.5\t-86.2\t60\t458.3\r\nc\t44.9\t-93.2\t35\t125.4\r\n");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("select fields.", "done", "saveed."));
}

TEST_F(GeoSelect, ABadLineLeavesTheListAndTheModeAsTheyWere) {
    click(tool(), "bbtnSelectBy2Point");
    const QString sites = "a,39.5,-86.2,60\nb,-117.014,34.231,5";
    EXPECT_EQ(runBatch(sites), sites);
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("failed get lat and lon correctly."));
    EXPECT_EQ(statusOf("TfrmGEOAPI"), "stopped at line 2.");
    EXPECT_EQ(toolMode(), MapToolMode::GEOSELECT_RADIUS2PT);
}

}  // namespace

// However narrow the window is made, the totals stay in view beside their names.
TEST_F(GeoSelect, ANarrowWindowKeepsTheTotalsInView) {
    selectSquare(indianapolis, "60");
    auto& grid = find<QTableWidget>(tool(), "AdvStringGridProfile");
    for (const int width : {1, 460, 1}) {
        tool().resize(width, tool().height());
        QCoreApplication::processEvents();
        SCOPED_TRACE(tool().width());
        const QTableWidgetItem* name = grid.findItems("UNEMPRATE", Qt::MatchExactly).value(0);
        ASSERT_TRUE(name);
        const QString shown = grid.item(name->row(), 1)->text();
        EXPECT_EQ(shown, "458.3");
        EXPECT_LE(grid.columnViewportPosition(1) + grid.columnWidth(1), grid.viewport()->width());
        EXPECT_GE(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance("000000000.00"));
    }
}
