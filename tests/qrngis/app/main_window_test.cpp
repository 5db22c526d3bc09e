#include "tests/qrngis/support/main_window_test.h"

#include <QClipboard>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "mappack/widgets/legend.h"
#include "platform/os/process.h"
#include "qrngis/workspace/busy_scope.h"
#include "qrngis/workspace/geodesy.h"
#include "qrngis/workspace/scratch_layers.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace qrngis {
namespace {

using mappack::TGIS_ViewerMode;
using testing::ElementsAre;
using testing::IsEmpty;
using MainWindow = test::MainWindowTest;

TEST_F(MainWindow, TheSameMapComesUpOnEveryStart) {
    const auto expectStartMap = [&] {
        EXPECT_THAT(layerNames(), ElementsAre("land", "counties", "states", "capitals"));
        EXPECT_TRUE(viewer().visibleExtent().grownBy(1).contains(homeExtent));
        EXPECT_LT(viewer().visibleExtent().width(), 2 * homeExtent.width());
    };
    start();
    expectStartMap();
    EXPECT_EQ(status(), (installation / "data/base/qrngis_base.gis").c_str());

    map().setCoordinateSystem(mappack::CoordinateSystem::wgs84());  // the view is kept, and not as degrees
    start();
    expectStartMap();
    EXPECT_EQ(status(), (installation / "data/blocksa_qrn_lite.gis").c_str());

    test::click(form("TfrmSettings"), "bbtnResetDefaults");
    choose("menuItemClose");
    start();
    expectStartMap();
    EXPECT_THAT(dialogs.messages, ElementsAre("done reset settings."));
}

TEST_F(MainWindow, ADamagedStartProjectIsReportedAndTheStartUpFinishes) {
    os::writeFile(installation / "data/base/qrngis_base.gis", "rubbish");
    start();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].contains("qrngis_base.gis"));
    EXPECT_TRUE(window->isVisible());
    for (const QWidget* top : QApplication::topLevelWidgets()) EXPECT_NE(top->objectName(), "TfrmSplash");
}

TEST_F(MainWindow, SettingsActAtOnceAndAreKeptForTheNextStart) {
    os::writeFile(folder / "mine.gis", "[Project]\nVersion=1\n[Layer 1]\nPath=" + test::sample("states.shp").string());
    setIni("qrngis.ini", "Settings", "CurrentLayer", "STATES");
    start();
    choose("menuItemSetOptions");
    QWidget& settings = form("TfrmSettings");
    test::enter(settings, "EditZoominValue", "2");
    const double zoom = viewer().zoom();
    emit viewer().wheelDown({10, 10});
    EXPECT_DOUBLE_EQ(viewer().zoom(), 2 * zoom);

    dialogs.visitors = {[](QDialog& dialog) {
        static_cast<QColorDialog&>(dialog).setCurrentColor({1, 2, 3});
        dialog.accept();
    }};
    test::click(settings, "bbtnSelectionColor");
    EXPECT_EQ(viewer().selectionColor(), QColor(1, 2, 3));
    test::enter(settings, "editFormWidth", "wide");
    test::click(settings, "bbtnChangeFormSize");
    dialogs.choices = {{folder / "mine.gis"}};
    test::click(settings, "bbtnSelectStartupProject");
    test::click(settings, "bbtnSaveSettings");
    EXPECT_THAT(dialogs.takeMessages(),
                ElementsAre("set widht and height correctly.",
                            "Saved Settings.\r(Settings are loaded when the application restarts)"));
    {
        const test::FileFault readOnly(1, test::FileFault::FromThenOn);
        test::click(settings, "bbtnSaveSettings");
        EXPECT_THAT(dialogs.messages, ElementsAre("failed save settings.(folder is read only)\r\r" +
                                                  QString(installation.path().c_str())));
    }

    window->resize(900, 600);
    start();
    EXPECT_THAT(layerNames(), ElementsAre("states"));
    EXPECT_EQ(workspace().CurrentLegendLayerName(), "states");
    EXPECT_EQ(window->size(), QSize(900, 600));
    EXPECT_EQ(workspace().settings().options.selectionColor, "1:2:3");
}

TEST_F(MainWindow, TheSettingsWindowShowsEveryValueWholeWhenNarrow) {
    start();
    Options& options = workspace().settings().options;
    for (QString* colour : {&options.selectionColor, &options.rampStartColor, &options.rampEndColor})
        *colour = "255:255:255";
    choose("menuItemSetOptions");
    QWidget& settings = form("TfrmSettings");
    settings.resize(1, 1);
    QCoreApplication::processEvents();
    for (const QLineEdit* box : settings.findChildren<QLineEdit*>()) {
        if (!box->isVisible() || box->echoMode() != QLineEdit::Normal || box->text().size() > 11) continue;
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->text()) + 12)
            << box->objectName().toStdString();
    }
}

TEST_F(MainWindow, TheMapShowsThePositionAndPansWithShift) {
    start();
    emit viewer().mouseMove({}, pixelAt(40, -100));
    const QStringList position = status(StatusPanel::Position).split(" | ");
    EXPECT_NEAR(position.value(0).toDouble(), 40, 0.1);
    EXPECT_NEAR(position.value(1).toDouble(), -100, 0.1);

    choose("menuItemZoom");
    QTest::keyPress(&viewer(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(viewer().mode(), TGIS_ViewerMode::Drag);
    QTest::keyRelease(&viewer(), Qt::Key_Shift);
    EXPECT_EQ(viewer().mode(), TGIS_ViewerMode::Zoom);

    choose("menuItemClose");
    emit viewer().mouseMove({}, {10, 10});
    EXPECT_EQ(status(StatusPanel::Position), position.join(" | "));
}

TEST_F(MainWindow, OneShapeIsHighlightedUntilSelectModeClearsIt) {
    start();
    HighlightElement(workspace(), *map().findVector("capitals"), 1);
    EXPECT_EQ(viewer().scaleAsText(), "1:500000");
    HighlightShapeByQuery(workspace(), "_HiliteElement", *map().findVector("STATES"), "NAME = 'Colorado'");
    const auto& highlight = *map().findVector("_HiliteElement");
    EXPECT_EQ(highlight.shapeCount(), 1u);
    EXPECT_TRUE(viewer().visibleExtent().contains(highlight.extent().grownBy(50'000)));
    EXPECT_NEAR(MapPointToLatLon(map().coordinateSystem(), viewer().visibleExtent().centre()).longitude, -105.55, 0.01);

    choose("menuItemSelect");
    EXPECT_EQ(highlight.shapeCount(), 0u);
    EXPECT_NEAR(OffsetLatLon({60, 0}, 90, 1000).longitude, 2 * 0.008983, 1e-6);
}

TEST_F(MainWindow, CommandsSayWhatTheyLack) {
    start();
    for (const char* command :
         {"btnRemoveLayer", "menuItemLayerEditor", "menuItemCopyShapeExtent", "menuItemDbTools", "menuItemGlossary"})
        choose(command);
    EXPECT_THAT(dialogs.takeMessages(),
                ElementsAre("select remove layer from Legend.", "select layer on the legend",
                            "failed. select polygon shape correctly.",
                            "could not open " + QString((installation / "Norvane").c_str()),
                            "This web page is not available: PublisherSite is not set in deployment.ini."));

    workspace().environment().CURRENT_element = map().findVector("capitals")->shape(1);
    choose("menuItemCopyShapeExtent");
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("xmax=-"));
    workspace().settings().deployment.publisherSite = "example.org/";
    choose("menuItemGlossary");
    EXPECT_THAT(dialogs.pages, ElementsAre(QUrl("https://example.org/qrn/guide/index.html?glossary.htm")));
}

TEST_F(MainWindow, EachCommandShowsItsOwnWindow) {
    start();
    // Made once, before any is asked for; the confirmation dialog is made for each question.
    for (const char* name : {"TfrmSettings",
                             "TfrmExportLayer",
                             "TfrmSearch",
                             "TfrmLogin",
                             "TfrmGeoSelect",
                             "TfrmProfileSelect",
                             "TfrmCreateGeoPoint",
                             "TfrmComputeArea",
                             "TfrmIntersect",
                             "TfrmDBFCreateModify",
                             "TfrmMergeShape",
                             "TfrmClip",
                             "TfrmDissolve",
                             "TfrmShapeEditor",
                             "TfrmProjectManager",
                             "TfrmSelectFields",
                             "TfrmCreatePointShapeFile",
                             "TfrmAccountManagement",
                             "TfrmCreateGroup",
                             "TfrmGEOAPI",
                             "TfrmAI",
                             "TfrmCreateGrid"})
        EXPECT_TRUE(window->findChild<QDialog*>(name, Qt::FindDirectChildrenOnly)) << name;
    clickLayer("counties");
    const struct {
        const char* command;
        const char* window;
    } cases[] = {
        {"menuItemLogin", "TfrmLogin"},
        {"menuItemOpenServerProject", "TfrmProjectManager"},
        {"menuItemExport", "TfrmExportLayer"},
        {"menuItemPrint", "GIS_ControlPrintPreviewSimple"},
        {"menuItemLayerEditor", "LayerPropertiesDialog"},
        {"menuItemDbCreateModify", "TfrmDBFCreateModify"},
        {"menuItemGeoSelect", "TfrmGeoSelect"},
        {"menuItemSiteAnalysis", "TfrmGEOAPI"},
        {"menuItemFindShape", "TfrmSearch"},
        {"btnSearch", "TfrmSearch"},
        {"menuItemAddShapes", "TfrmShapeEditor"},
        {"menuItemGeocoder", "TfrmCreateGeoPoint"},
        {"menuItemAIGeocode", "TfrmAI"},
        {"menuItemComputeArea", "TfrmComputeArea"},
        {"menuItemIntersect", "TfrmIntersect"},
        {"menuItemClip", "TfrmClip"},
        {"menuItemMerge", "TfrmMergeShape"},
        {"menuItemDissolve", "TfrmDissolve"},
        {"menuItemCreatePtShapefile", "TfrmCreatePointShapeFile"},
        {"menuItemHeatmap", "TfrmCreateGrid"},
        {"menuItemSetOptions", "TfrmSettings"},
        {"menuItemGroupEditor", "TfrmCreateGroup"},
        {"btnCS", "CoordinateSystemDialog"},
    };
    for (const auto& c : cases) {
        QStringList shown;
        dialogs.visitors = {[&](QDialog& dialog) { shown << dialog.objectName(); }};
        if (QAction* command = window->findChild<QAction*>(c.command)) {
            command->trigger();
        } else {
            ADD_FAILURE() << "no command " << c.command;
            continue;
        }
        for (QDialog* other : window->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!other->isVisible()) continue;
            shown << other->objectName();
            other->close();
        }
        EXPECT_THAT(shown, ElementsAre(c.window)) << c.command;
    }
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(MainWindow, ExitKeepsTheQueryPanelOnScreenWhereClosingTheWindowClosesIt) {
    for (const bool exit : {true, false}) {
        start();
        clickLayer("states");
        choose("menuItemTableGrid");
        const int height = form("PanelQueryGrid").height();
        ASSERT_GT(height, 1);
        const QSignalSpy finished(window.get(), &qrngis::TfrmMain::finished);
        exit ? choose("menuItemExit") : void(window->close());
        EXPECT_EQ(finished.count(), 1);
        window.reset();
        EXPECT_EQ(os::IniFile::load(installation / "qrngis.ini").find("MainForm", "PanelQueryGridHeight"),
                  exit ? std::to_string(height) : "0");
    }
}

TEST_F(MainWindow, TheSmallestWindowKeepsTheMapAndTheQueryPanelInView) {
    start();
    clickLayer("states");
    choose("menuItemTableGrid");
    window->resize(1, 1);
    QCoreApplication::processEvents();
    EXPECT_GE(viewer().height(), 100);
    EXPECT_GE(viewer().width(), 100);
    const QWidget& panel = form("PanelQueryGrid");
    EXPECT_TRUE(panel.isVisible());
    EXPECT_GE(panel.height(), panel.minimumSizeHint().height());
}

TEST_F(MainWindow, ViewCommandsKeepTheToolModeAndOnlySelectModeOffersTheMapsMenu) {
    start();
    using qrngis::MapToolMode;
    QMenu& mapMenu = test::find<QMenu>(*window, "PopupMenuGIS");
    const auto rightClick = [&] {
        QContextMenuEvent request(QContextMenuEvent::Mouse, {50, 50}, viewer().mapToGlobal(QPoint(50, 50)));
        QApplication::sendEvent(&viewer(), &request);
        const bool offered = mapMenu.isVisible();
        mapMenu.hide();
        return offered;
    };
    workspace().setToolMode(MapToolMode::GEOSELECT_RADIUS1PT);
    EXPECT_TRUE(rightClick());
    for (const auto& [command, mode] :
         {std::pair("menuItemZoom", TGIS_ViewerMode::Zoom), std::pair("btnFitMap", TGIS_ViewerMode::Zoom),
          std::pair("menuItemPan", TGIS_ViewerMode::Drag), std::pair("menuItemFullExtent", TGIS_ViewerMode::Drag)}) {
        choose(command);
        EXPECT_EQ(viewer().mode(), mode) << command;
        EXPECT_EQ(workspace().environment().CURRENT_mode, MapToolMode::GEOSELECT_RADIUS1PT) << command;
        EXPECT_FALSE(rightClick()) << command;
    }
    EXPECT_TRUE(viewer().visibleExtent().contains(map().extent()));
    viewer().zoomBy(8, {10, 10});
    choose("btnFitMap");
    EXPECT_TRUE(viewer().visibleExtent().grownBy(1).contains(homeExtent));

    choose("menuItemSelect");
    EXPECT_EQ(viewer().mode(), TGIS_ViewerMode::Select);
    EXPECT_EQ(workspace().environment().CURRENT_mode, MapToolMode::SINGLE_SELECT);
    EXPECT_TRUE(rightClick());

    QMenu& legendMenu = test::find<QMenu>(*window, "PopupMenuLegend");
    clickLayer("states");
    workspace().legendPages().setCurrentIndex(1);
    emit workspace().groupLegend().customContextMenuRequested({5, 5});
    EXPECT_TRUE(legendMenu.isVisible());
    legendMenu.hide();
    choose("menuItemUnselectLayer");
    EXPECT_EQ(workspace().legend().currentLayer(), nullptr);
}

TEST_F(MainWindow, TheDatabaseMenuStartsNorvane) {
    const os::Path tool = installation / "Norvane";
    copy(test::programFolder() / "Norvane", tool);
    start();
    choose("menuItemDbTools");
    const std::vector<int> running = *os::processesRunning(tool);
    EXPECT_EQ(running.size(), 1u);
    for (const int id : running) os::killProcess(id);
}

TEST_F(MainWindow, NoClickReachesTheMapDuringLongWork) {
    start();
    clickLayer("counties");
    {
        const BusyScope busy(workspace());
        clickLayer("states");
        choose("btnRemoveLayer");
        busy.progress()(1, 4);
        EXPECT_EQ(status(StatusPanel::Busy), "Busy 25%");
        busy.progress()(0, 0);
    }
    EXPECT_EQ(status(StatusPanel::Busy), "");
    choose("btnRemoveLayer");
    EXPECT_THAT(layerNames(), ElementsAre("land", "states", "capitals"));
}

}  // namespace
}  // namespace qrngis
