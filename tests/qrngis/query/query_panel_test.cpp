#include <QHeaderView>
#include <QListWidget>
#include <QRegularExpression>
#include <QSlider>
#include <QSplitter>

#include "mappack/widgets/legend.h"
#include "tests/qrngis/query/query_window_test.h"
#include "tests/support/qt/postgres_server.h"
#include "tests/support/stalling_relay.h"

namespace test {
namespace {

using namespace mappack;
using qrngis::StatusPanel;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

auto Mentions(const char* words) {
    return testing::ResultOf([](const QString& text) { return text.toStdString(); }, HasSubstr(words));
}

class QueryPanel : public QueryWindowTest {
protected:
    void clickHeader(int section) {
        QHeaderView& header = *grid().horizontalHeader();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, {header.sectionViewportPosition(section) + 20, 5});
    }
    void doubleClickRow(int row) {
        const QPoint cell = grid().visualRect(grid().model()->index(row, 0)).center();
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, cell);
    }
    std::vector<int> widths() {
        std::vector<int> widths;
        for (int i = 0; i < grid().model()->columnCount(); ++i) widths.push_back(grid().columnWidth(i));
        return widths;
    }
    QStringList fieldItems() {
        QStringList texts;
        for (const auto* item : fieldList().findItems("", Qt::MatchContains)) texts << item->text();
        return texts;
    }
    QListWidget& fieldList() { return find<QListWidget>(*window, "cklistFields"); }
};

TEST_F(QueryPanel, ListsTheSameRowsForAShapefileASqliteLayerAndOgrinfo) {
    const QString stored = addSqliteLayer(*map().findVector("counties")).name();
    for (const char* condition :
         {"UNEMPRATE > 15 AND STATE <> 'Michigan'", "NAME = 'O''Brien'", "UNEMPRATE IS NULL", "GEOID LIKE '0600_'",
          "STATE IN ('Utah', 'Iowa') AND NOT (UNEMPRATE BETWEEN 4 AND 9)"}) {
        const auto printed = QString::fromStdString(
            outputOf({"ogrinfo", "-ro", "-al", "-geom=NO", "-where", condition, sample("counties.shp")}));
        QStringList expected;
        for (const auto& match : QRegularExpression(R"(GEOID \(String\) = (\d+))").globalMatch(printed))
            expected << match.captured(1);
        ASSERT_THAT(expected, testing::Not(IsEmpty())) << condition;
        for (const QString& layer : {QString("counties"), stored}) {
            workspace().SelectLegendLayer(layer);
            query(condition);
            EXPECT_EQ(column("GEOID"), expected) << condition;
            EXPECT_EQ(status(StatusPanel::Count), QString("%1 record.").arg(expected.size()));
        }
    }
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(QueryPanel, OpensOnlyForALayerAndKeepsItsHeightAndLimit) {
    workspace().legend().setCurrentLayer(nullptr);
    query("");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("Select layer"));
    EXPECT_FALSE(panel().isVisible());

    clickLayer("counties");
    enter(panel(), "editQueryLimitCount", "70");
    query("STATE = 'Texas'");
    EXPECT_EQ(status(StatusPanel::Count), "70 record.");
    clickLayer("states");
    EXPECT_EQ(status(StatusPanel::Count), "52 record.");

    find<QSplitter>(*window, "SplitterQuery").setSizes({300, 300});
    const int height = panel().height();
    start();
    EXPECT_EQ(os::IniFile::load(installation / "qrngis.ini").find("MainForm", "PanelQueryGridHeight"),
              std::to_string(height));
    EXPECT_FALSE(panel().isVisible());
    clickLayer("counties");
    query("");
    EXPECT_EQ(status(StatusPanel::Count), "70 record.");
    find<QSplitter>(*window, "SplitterQuery").setSizes({300, 300});
    click(panel(), "bbtnQueryPanelClose");
    EXPECT_FALSE(panel().isVisible());
    start();
    clickLayer("counties");
    query("");
    EXPECT_EQ(panel().height(), height);
}

TEST_F(QueryPanel, ABadQueryIsToldAndLeavesTheRows) {
    addShapefile(*sampleTowns());
    query("NOSUCH = 1");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre(Mentions("NOSUCH")));
    EXPECT_TRUE(panel().isVisible());

    addSqliteLayer(*sampleTowns());
    query("select NAME where SELECTED <> 0");
    EXPECT_THAT(column("UID"), ElementsAre("1", "2"));
    query(" Select ");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("set select query correctly."));
    query("NOSUCH = 1");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("query failed", "failed query"));
    EXPECT_THAT(status(), Mentions("NOSUCH"));

    os::removeFile(folder / "many.sqlite");
    query("");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("query failed", "failed query"));
    EXPECT_FALSE(exists(folder / "many.sqlite"));
    enter(panel(), "editQueryLimitCount", "ten");
    query("");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre(Mentions("row limit")));

    addRaster();
    clickLayer("raster");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("select vector layer (it can not select raster)"));
    EXPECT_THAT(column("NAME"), ElementsAre("Selection", "O'Brien"));
}

TEST_F(QueryPanel, ALayerThatItCannotQueryEmptiesTheGridAndIsNamed) {
    writeShapefile(ui::toText(folder / "towns.shp"), *sampleTowns());
    outputOf({"ogr2ogr", folder / "towns.geojson", folder / "towns.shp"});
    outputOf({"ogr2ogr", folder / "packed.gpkg", folder / "towns.shp"});
    add(folder / "towns.geojson");
    add(folder / "packed.gpkg");
    map().add(sampleTowns());
    clickLayer("counties");
    query("");
    ASSERT_EQ(status(StatusPanel::Count), "3219 record.");

    for (const char* layer : {"towns", "packed", "towns_2"}) {
        SCOPED_TRACE(layer);
        clickLayer(layer);
        EXPECT_EQ(grid().model()->rowCount(), 0);
        EXPECT_EQ(status(StatusPanel::Count), "");
        EXPECT_EQ(status(), QString("The layer \"%1\" can't be queried.").arg(layer));
    }
    clickLayer("counties");
    EXPECT_EQ(status(StatusPanel::Count), "3219 record.");
    EXPECT_THAT(status(), Not(Mentions("can't be queried")));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(QueryPanel, AsksTheServerOfAServerLayer) {
    const PostgresServer postgres;
    const sql::Server server{sql::Dialect::PostgreSQL, "127.0.0.1", postgres.port(), {}, "postgres", "tester"};
    sql::Connection::toServer(server, 30).run(R"(
        CREATE TABLE "ttkGISLayerSQL" AS SELECT 'Towns' AS "NAME", 4 AS "SHAPETYPE", '' AS "CS";
        CREATE TABLE "Towns_FEA" AS SELECT n AS "UID", n * 10 AS "POP" FROM generate_series(1, 5) AS n;
        CREATE TABLE "Towns_GEO" ("UID" INT, "XMIN" FLOAT, "YMIN" FLOAT, "XMAX" FLOAT, "YMAX" FLOAT, "GEOMETRY" BYTEA))");
    os::writeFile(folder / "served.ttkls",
                  "Storage=Native\nLayer=Towns\nDialect=MSSQL\nADO=Provider=PostgreSQL;User ID=tester;"
                  "Initial Catalog=postgres;Data Source=127.0.0.1," +
                      std::to_string(postgres.port()));
    add(folder / "served.ttkls");
    enter(panel(), "editQueryLimitCount", "2");
    query(R"(SELECT "POP" WHERE "POP" > 20)");
    EXPECT_THAT(column("UID"), ElementsAre("3", "4"));

    sql::Server& accounts = workspace().settings().deployment.accountServer = server;
    accounts.catalog = "accounts";
    query("");
    EXPECT_THAT(column("POP"), ElementsAre("10", "20"));
    accounts.user = "stranger";
    query("");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("failed query"));

    // A server that stops answering in the middle of a query.
    StallingRelay relay(postgres.port());
    accounts.user = "tester";
    accounts.port = relay.port();
    relay.stallAfter("Towns_FEA");
    const auto start = std::chrono::steady_clock::now();
    query("");
    EXPECT_LT(std::chrono::steady_clock::now() - start, sql::Connection::defaultAnswerLimit + std::chrono::seconds(2));
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("failed query"));
    relay.resume();
    query("");
    EXPECT_THAT(column("POP"), ElementsAre("10", "20"));
}

TEST_F(QueryPanel, SortsNumbersAsNumbersAndZoomsToTheRowsOwnShape) {
    for (const bool sqlite : {false, true}) {
        sqlite ? addSqliteLayer(*sampleTowns()) : addShapefile(*sampleTowns());
        query("");
        clickHeader(sqlite);
        EXPECT_THAT(column("NAME"), ElementsAre("apex", "O'Brien", "Selection", "Selection"));
        clickHeader(sqlite + 1);
        EXPECT_THAT(column("A"), ElementsAre("", "9", "20", "100"));
        clickHeader(sqlite + 1);
        EXPECT_THAT(column("A"), ElementsAre("100", "20", "9", ""));

        doubleClickRow(1);
        EXPECT_THAT(highlighted("A"), ElementsAre("20"));
        EXPECT_LT((pixelAt(40.5, -95.5) - viewer().rect().center()).manhattanLength(), 5);
        click(panel(), "bbtnHighlightallQuery");
        EXPECT_THAT(highlighted("A", "_HiliteAllQueryElement"), ElementsAre("100", "20", "9", ""));
        EXPECT_LT((pixelAt(40.5, -99.5) - viewer().rect().center()).manhattanLength(), 5);
    }
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(QueryPanel, HighlightingAllPointsShowsThemAll) {
    TGIS_LayerVector points("sites", CoordinateSystem::fromEpsg(4269), ShapeType::Point);
    points.addField({"NAME", FieldType::String, 8});
    const std::vector<std::pair<const char*, Point>> sites = {{"west", {-104, 39}}, {"east", {-90, 40}}};
    for (const auto& [name, place] : sites) points.setValue(points.addShape(Geometry::point(place)), 0, name);
    addShapefile(points);
    const auto inView = [&](double latitude, double longitude) {
        return viewer().rect().contains(pixelAt(latitude, longitude));
    };

    query("");
    click(panel(), "bbtnHighlightallQuery");
    EXPECT_TRUE(inView(39, -104) && inView(40, -90));
    EXPECT_GT((pixelAt(40, -90) - pixelAt(39, -104)).manhattanLength(), viewer().width() / 2);
    query("NAME = 'east'");
    click(panel(), "bbtnHighlightallQuery");
    EXPECT_EQ(viewer().scaleAsText(), "1:500000");
    EXPECT_LE((pixelAt(40, -90) - viewer().rect().center()).manhattanLength(), 2);
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(QueryPanel, FindsRenumberedShapesByTheirKey) {
    TGIS_LayerVector& towns = addShapefile(*sampleTowns());
    query("NAME <> 'Selection'");
    towns.deleteShape(1);
    towns.deleteShape(4);
    towns.save();

    click(panel(), "BitBtn1");
    EXPECT_THAT(highlighted("NAME"), ElementsAre("O'Brien"));
    click(panel(), "bbtnHighlightallQuery");
    EXPECT_THAT(highlighted("NAME", "_HiliteAllQueryElement"), ElementsAre("O'Brien"));
    doubleClickRow(1);
    map().remove("towns");
    workspace().legend().setCurrentLayer(nullptr);
    doubleClickRow(0);
    EXPECT_THAT(dialogs.messages, ElementsAre("failed jump to shape", "select layer correctly"));
}

TEST_F(QueryPanel, ACalculatedValueStandsBesideItsOwnRecord) {
    TGIS_LayerVector& towns = addShapefile(*sampleTowns());
    query("A < 50");
    clickHeader(1);
    clickHeader(1);
    enter(panel(), "editQuery", "twice=A");
    click(panel(), "bbtnAddField");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("set expressions correctly.\r\r(ex) lfpr=100*d002/d001"));
    enter(panel(), "editQuery", "ratio = 100 * (a + 1) / selected");
    click(panel(), "bbtnAddField");
    EXPECT_THAT(column("A"), ElementsAre("20", "9"));
    EXPECT_THAT(column("ratio"), ElementsAre("0", "-500.00"));

    towns.save();
    click(panel(), "bbtnRefreshQuery");
    EXPECT_THAT(column("ratio"), ElementsAre("20200.00", "-500.00", "0", "0"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(QueryPanel, ShowsTheChosenFieldsAtTheChosenWidth) {
    auto towns = sampleTowns();
    towns->addField({"GIS_AREA", FieldType::Number, 9});
    addSqliteLayer(*towns);
    query("");
    find<QSlider>(panel(), "TrackBar1").setValue(60);
    EXPECT_THAT(widths(), ElementsAre(60, 60, 60, 60, 0));

    click(panel(), "bbtnSelectFields");
    click(form("TfrmSelectFields"), "bbtnAllOff");
    fieldList().item(2)->setCheckState(Qt::Checked);
    click(form("TfrmSelectFields"), "bbtnStart");
    query("A > 10");
    EXPECT_THAT(widths(), ElementsAre(60, 0, 60, 0, 0));
    find<QSlider>(panel(), "TrackBar1").setValue(70);
    EXPECT_THAT(widths(), ElementsAre(70, 0, 70, 0, 0));

    clickLayer("states");
    EXPECT_FALSE(form("TfrmSelectFields").isVisible());
    EXPECT_THAT(widths(), ElementsAre(70, 70, 70));
}

TEST_F(QueryPanel, FieldsAreListedWithTheirTitles) {
    const auto listFields = [&](const QString& layer) {
        clickLayer(layer);
        click(panel(), "bbtnSelectFields");
        return fieldItems();
    };
    EXPECT_THAT(listFields("states"),
                ElementsAre("GEOID (State FIPS code)", "NAME (State name)", "POP (Total population, 2016)"));

    auto towns = sampleTowns();
    towns->addField({"UNEMPRATE", FieldType::Number, 9});
    towns->addField({"HOUSEHOLD_INCOME", FieldType::Number, 9});
    addShapefile(*towns);
    EXPECT_THAT(listFields("towns"), ElementsAre("NAME (NAME)", "A (A)", "SELECTED (SELECTED)",
                                                 Mentions("UNEMPRATE (Unemployment"), "HOUSEHOLD_ (HOUSEHOLD_INCOME)"));

    sql::Connection::toSqlite(installation / "fieldtitle.sqlite", sql::OpenMode::ReadWrite)
        .run("UPDATE t_fieldtitle SET title = 'Own'");
    workspace().environment().FieldTitle = 0;
    EXPECT_THAT(listFields("land"), ElementsAre("NAME (Own)"));
    workspace().environment().FieldTitle = 1;
    EXPECT_THAT(listFields("land"), ElementsAre("NAME (Land mass)"));

    os::removeFile(installation / "fieldtitle.sqlite");
    EXPECT_THAT(listFields("land"), IsEmpty());
    EXPECT_THAT(dialogs.messages, ElementsAre(Mentions("fieldtitle.sqlite")));
}

}  // namespace
}  // namespace test
