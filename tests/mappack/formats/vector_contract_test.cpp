#include "mappack/formats/gdal_layer.h"
#include "mappack/formats/open_layer.h"
#include "mappack/formats/shapefile.h"
#include "mappack/formats/sql_layer.h"
#include "mappack/model/planar.h"
#include "platform/sql/connection.h"
#include "tests/mappack/formats/vector_samples.h"
#include "tests/support/qt/postgres_server.h"

namespace mappack {
namespace {

using testing::ElementsAre;

struct Source {
    const char* name;
    const char* className;
    /// For the formats that GDAL writes for us.
    const char* driver = nullptr;
    const char* file = nullptr;
    /// Whether the format has 64-bit integers, truth values and plain dates.
    bool hasEveryType = true;
};

/// What every source of vector layers must do with the same three shapes.
class VectorContract : public testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        const std::string name = GetParam().name;
        path = GetParam().driver     ? convert()
               : name == "Shapefile" ? shapefile()
               : name == "Sqlite"    ? sqlite()
                                     : server();
        layer = open();
    }

    std::shared_ptr<TGIS_LayerVector> open() const {
        return std::dynamic_pointer_cast<TGIS_LayerVector>(openLayer(toText(path)));
    }

    os::Path shapefile() {
        writeShapefile(toText(folder / "places.shp"), *samplePlaces());
        return folder / "places.shp";
    }

    os::Path connectionFile(const std::string& lines) {
        os::writeFile(folder / "places.ttkls", "\r\n[TatukGIS Layer]\r\nLayer=places\r\n" + lines);
        return folder / "places.ttkls";
    }

    os::Path sqlite() {
        writeSqliteLayer(toText(folder / "many.sqlite"), "places", *samplePlaces());
        return connectionFile("dialect=sqlite\r\nSqlite=.\\MANY.sqlite\r\nStorage=Native\r\n");
    }

    os::Path server() {
        postgres.emplace();
        const auto db = sql::Connection::toServer(
            {sql::Dialect::PostgreSQL, "127.0.0.1", postgres->port(), {}, "postgres", "tester"}, 30);
        db.run(R"(CREATE TABLE "ttkGISLayerSQL" ("NAME" TEXT, "SHAPETYPE" INTEGER, "CS" TEXT))");
        db.run(R"(INSERT INTO "ttkGISLayerSQL" VALUES ('places', 4, ?))", {CoordinateSystem::fromEpsg(4269).wkt()});
        db.run(R"(CREATE TABLE "places_FEA" ("UID" BIGINT PRIMARY KEY))");
        db.run(
            R"(CREATE TABLE "places_GEO" ("UID" BIGINT, "XMIN" FLOAT, "YMIN" FLOAT, "XMAX" FLOAT, "YMAX" FLOAT, "GEOMETRY" BYTEA))");
        const os::Path file = connectionFile(
            "Dialect=MSSQL\nStorage=Native\nADO=Provider=PostgreSQL;Password=\"a;b\";User ID=tester;"
            "Initial Catalog=postgres;Data Source=127.0.0.1," +
            std::to_string(postgres->port()));
        TGIS_LayerSqlAdo empty(toText(file));
        const auto places = samplePlaces();
        for (const Field& field : places->fields()) empty.addField(field);
        empty.copyShapes(*places, places->find());
        empty.save();
        return file;
    }

    os::Path convert() {
        const os::Path target = folder / GetParam().file;
        test::outputOf({"ogr2ogr", "-f", GetParam().driver, "-nlt", "MULTIPOLYGON", target, shapefile()});
        if (target.extension() != ".gdb") return target;
        EXPECT_THAT(fileGeodatabaseLayers(toText(target)), ElementsAre("places"));
        return connectionFile("Storage=FileGDB\r\nDialect=FileGDB\r\nPath=data.gdb\r\n");
    }

    void edit() {
        layer->renameField(layer->fieldIndex("RATE"), "SHARE", 20, 5);
        layer->deleteField(layer->fieldIndex("OPEN"));
        layer->addField({"NOTE", FieldType::String, 2});
        layer->setValue(3, "NOTE", "größer");
        layer->setValue(3, "POP", 12);
        layer->setValue(2, "NAME", {});
        layer->deleteShape(1);
        layer->setValue(layer->addShape(Geometry::rectangle({30, 0, 33, 3})), "NAME", "new");
    }

    static void expectEdits(const TGIS_LayerVector& edited) {
        const std::vector<Uid> uids = edited.find();
        ASSERT_EQ(uids.size(), 3u);
        EXPECT_EQ(edited.findField("OPEN"), -1);
        EXPECT_EQ(edited.value(uids[0], "SHARE"), Value(0.5));
        EXPECT_EQ(edited.value(uids[0], "NAME"), Value());
        EXPECT_EQ(edited.value(uids[1], "NOTE"), Value("größer"));
        EXPECT_EQ(edited.value(uids[1], "POP").toInteger(), 12);
        EXPECT_EQ(edited.value(uids[2], "NAME"), Value("new"));
        EXPECT_NEAR(planarArea(edited.geometry(uids[2])), 9, 1e-6);
        EXPECT_NEAR(edited.extent().xmin, 10, 1e-6);
    }

    test::TemporaryFolder folder;
    std::optional<test::PostgresServer> postgres;
    os::Path path;
    std::shared_ptr<TGIS_LayerVector> layer;
};

TEST_P(VectorContract, ReadsAndSearches) {
    EXPECT_EQ(layer->className(), GetParam().className);
    EXPECT_EQ(layer->name(), "places");
    EXPECT_TRUE(layer->coordinateSystem().isGeographic());
    EXPECT_EQ(layer->defaultShapeType(), ShapeType::Polygon);
    EXPECT_FALSE(layer->isModified());
    ASSERT_THAT(layer->find(), ElementsAre(1, 2, 3));
    EXPECT_NEAR(planarArea(layer->geometry(1)), 15, 1e-6);
    EXPECT_NEAR(planarArea(layer->geometry(2)), 5, 1e-6);

    const auto expected = samplePlaces();
    for (const Field& field : expected->fields()) {
        if (!GetParam().hasEveryType && field.name != u"NAME" && field.name != u"RATE") continue;
        for (const Uid uid : {1, 2, 3}) EXPECT_EQ(layer->value(uid, field.name), expected->value(uid, field.name));
    }
    EXPECT_THAT(layer->find({.condition = "name = 'O''Brien' OR rate IS NULL"}), ElementsAre(2, 3));
    EXPECT_THAT(layer->find({.extent = Extent{11.2, 0, 11.8, 1}}), ElementsAre());
    EXPECT_EQ(layer->locate({1.5, 1.5}, 0.1), std::nullopt);
    EXPECT_EQ(layer->locate({1.5, 1.5}, 0.6), 1);
}

TEST_P(VectorContract, EditsStayInMemoryUntilSavedOrReverted) {
    edit();
    expectEdits(*layer);
    EXPECT_EQ(open()->findField("NOTE"), -1);
    layer->revert();
    EXPECT_FALSE(layer->isModified());
    EXPECT_THAT(layer->find({.condition = "RATE IS NOT NULL AND NAME IS NOT NULL"}), ElementsAre(1, 2));

    edit();
    if (GetParam().driver) {
        EXPECT_THAT([&] { layer->save(); }, FailsWith(path));
    } else {
        layer->save();
        EXPECT_FALSE(layer->isModified());
        expectEdits(*open());
    }
    expectEdits(*layer);
}

INSTANTIATE_TEST_SUITE_P(, VectorContract,
                         testing::Values(Source{"Shapefile", "TGIS_LayerSHP"}, Source{"Sqlite", "TGIS_LayerSqlSqlite"},
                                         Source{"Odbc", "TGIS_LayerSqlAdo"},
                                         Source{"Geodatabase", "TGIS_LayerFGDB", "OpenFileGDB", "data.gdb", false},
                                         Source{"GeoPackage", "TGIS_LayerSqlGpkgSqlite", "GPKG", "places.gpkg", false},
                                         Source{"Gml", "TGIS_LayerGML", "GML", "places.gml", false},
                                         Source{"GeoJson", "TGIS_LayerOGR", "GeoJSON", "places.geojson", false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mappack
