#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include "mappack/formats/sql_layer.h"
#include "platform/sql/connection.h"
#include "tests/qrngis/support/main_window_test.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace qrngis {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct OpenAndSave : test::MainWindowTest {
    void drop(const std::vector<os::Path>& files) {
        QList<QUrl> urls;
        for (const os::Path& file : files) urls << QUrl::fromLocalFile(file.c_str());
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QDropEvent release({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &enter);
        QApplication::sendEvent(window.get(), &release);
    }
    void add(const os::Path& file) {
        dialogs.choices = {{file}};
        choose("menuItemAddLayer");
    }
    void makeSqlite(const os::Path& file, const QStringList& names) {
        for (const QString& name : names) mappack::writeSqliteLayer(file.c_str(), name, *map().findVector("capitals"));
    }
};

TEST_F(OpenAndSave, EveryKindOfFileOpensByMenuByDropAndFromTheCommandLine) {
    const os::Path deep = folder / std::string(200, 'd') / std::string(100, 'e');
    os::createFolders(deep);
    start();
    makeSqlite(deep / "three.sqlite", {"a", "b", "c"});
    test::outputOf(
        {"ogr2ogr", "-f", "OpenFileGDB", deep / "places.gdb", test::sample("capitals.shp"), "-nln", "towns"});
    test::outputOf({"gdal_create", "-outsize", "8", "8", "-a_srs", "EPSG:4326", "-a_ullr", "-100", "40", "-90", "30",
                    deep / "image.TIF"});
    os::removeFile(installation / "data/blocksa_qrn_lite.gis");

    const std::pair<const char*, QStringList> cases[] = {
        {"three.sqlite", {"a", "b", "c"}}, {"places.gdb", {"towns"}}, {"image.TIF", {"image"}}};
    for (const auto& [file, names] : cases) {
        start((deep / file).c_str());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !map().isEmpty(); }, 30000));
        EXPECT_EQ(layerNames(), names);
        choose("btnCloseAllLayers");
        add(deep / file);
        EXPECT_EQ(layerNames(), names);
        choose("menuItemClose");
        drop({deep / file});
        EXPECT_EQ(layerNames(), names);
    }
    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_EQ(os::readFile(deep / "b.ttkls"),
              "\r\n[TatukGIS "
              "Layer]\r\nDialect=SQLITE\r\nENGINEOPTIONS=16\r\nLayer=b\r\nSqlite=three.sqlite\r\nStorage=Native\r\n");
}

TEST_F(OpenAndSave, ALayersNameNeverLeadsOutOfItsFolder) {
    start();
    os::createFolders(folder / "in");
    makeSqlite(folder / "in/evil.sqlite", {"../outside"});
    add(folder / "in/evil.sqlite");
    EXPECT_TRUE(map().find("../outside"));
    EXPECT_THAT(os::listFiles(folder.path(), "*"), IsEmpty());

    os::writeFile(folder / "text.sqlite", std::string(200, 'x'));
    add(folder / "text.sqlite");
    EXPECT_THAT(dialogs.messages, ElementsAre("SQLITE接続失敗", "read failed."));
}

TEST_F(OpenAndSave, OnlyLayerFilesOfAKnownKindOpen) {
    start();
    makeSqlite(folder / "towns.sqlite", {"towns"});
    choose("menuItemClose");
    sql::Connection::toSqlite(folder / "plain.sqlite", sql::OpenMode::Create).run("CREATE TABLE x (a)");
    add(folder / "plain.sqlite");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("read failed."));

    const std::string layer = "Layer=towns\r\nSqlite=towns.sqlite\r\n";
    os::writeFile(folder / "served.ttkls", "[TatukGIS Layer]\r\nDialect=POSTGIS\r\n" + layer + "Storage=Native\r\n");
    os::writeFile(folder / "tiles.ttkls", "[TatukGIS Layer]\r\nDialect=SQLITE\r\n" + layer + "Storage=Tiles\r\n");
    os::writeFile(folder / "lower.ttkls", "[TatukGIS Layer]\r\ndialect=sqlite\r\n" + layer + "storage=native\r\n");
    for (const char* file : {"served.ttkls", "tiles.ttkls", "lower.ttkls"}) add(folder / file);
    ASSERT_EQ(layerNames().size(), 1u);
    EXPECT_EQ(map().findVector(layerNames().value(0))->shapeCount(), 50u);
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(OpenAndSave, ADropEndsAtTheFirstProjectOrFailure) {
    start();
    choose("menuItemClose");
    os::writeFile(folder / "bad.shp", "rubbish");
    drop({test::sample("states.shp"), test::sample("land.dbf"), folder / "bad.shp", test::sample("capitals.shp")});
    EXPECT_THAT(layerNames(), ElementsAre("states"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QString((folder / "bad.shp").c_str()) + " is failed"));

    drop({test::sample("qrngis_base.gis"), test::sample("capitals.shp")});
    EXPECT_EQ(layerNames().size(), 4);
}

TEST_F(OpenAndSave, AProjectMovesWithItsDataAndLeavesItsNeighboursAlone) {
    const os::Path first = folder / "first", second = folder / "second";
    os::createFolders(first / "data");
    os::writeFile(first / "x.ttkgp", "the user's own");
    start();
    choose("menuItemClose");
    add(test::copySample("states", first / "data"));
    dialogs.choices = {{first / "x.gis"}};
    choose("menuItemSaveProject");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("Saved."));

    rename(first, second);
    choose("menuItemClose");
    dialogs.choices = {{second / "x.gis"}};
    choose("menuItemOpen");
    EXPECT_THAT(layerNames(), ElementsAre("states"));
    EXPECT_EQ(os::readFile(second / "x.ttkgp"), "the user's own");

    const auto before = test::snapshot(second);
    map().remove("states");
    const test::FileFault fullDisk(1);
    choose("menuItemSaveProject");
    EXPECT_THAT(dialogs.messages, ElementsAre(testing::Ne("Saved.")));
    EXPECT_TRUE(test::snapshot(second) == before);
}

TEST_F(OpenAndSave, TheTemplateProjectIsSavedUnderAnotherName) {
    start();
    map().setProjectPath((folder / "ZEVIZUR.gis").c_str());
    dialogs.choices = {{folder / "mine.gis"}};
    choose("menuItemSaveProject");
    EXPECT_THAT(dialogs.messages, ElementsAre("You need to change project filename.", "Saved."));
    EXPECT_THAT(os::listFiles(folder.path(), "*"), ElementsAre(folder / "mine.gis"));
}

}  // namespace
}  // namespace qrngis
