#include "mappack/formats/sql_layer.h"

#include "mappack/formats/wkb.h"
#include "platform/sql/connection.h"
#include "tests/mappack/formats/vector_samples.h"

namespace mappack {
namespace {

using testing::ElementsAre;

class SqliteLayer : public testing::Test {
protected:
    SqliteLayer() {
        const auto places = samplePlaces();
        places->editStyle([](Style& style) { style.transparency = 40; });
        writeSqliteLayer(toText(database), "odd \"name", *places);
        os::writeFile(toPath(path), "Dialect=SQLITE\nLayer=odd \"name\nSqlite=data.sqlite\n");
    }

    QVariant run(QString statement) {
        const auto connection = sql::Connection::toSqlite(database, sql::OpenMode::ReadWrite);
        QSqlQuery query =
            connection.run(statement.replace("FEA", R"("odd ""name_FEA")").replace("GEO ", R"("odd ""name_GEO" )"));
        return query.next() ? query.value(0) : QVariant();
    }

    test::TemporaryFolder folder;
    const os::Path database = folder / "data.sqlite";
    const QString path = toText(folder / "layer.ttkls");
};

TEST_F(SqliteLayer, KeepsStoredUidsAndColumnsThatItCannotShow) {
    run("UPDATE FEA SET UID = 5000000000 WHERE UID = 2");
    run("UPDATE GEO SET UID = 5000000000 WHERE UID = 2");
    run("DELETE FROM GEO WHERE UID = 1");
    run("ALTER TABLE FEA ADD PHOTO BLOB DEFAULT x'00ff'");
    os::writeFile(folder / "layer.ttkls.fld", "[Fields]\npop=Total population\n");

    TGIS_LayerSqlSqlite layer(path);
    EXPECT_THAT(layer.find({.condition = "UID = GIS_UID"}), ElementsAre(1, 3, 5000000000));
    EXPECT_TRUE(layer.geometry(1).isEmpty());
    EXPECT_EQ(layer.locate({10.5, 0.5}, 0), 5000000000);
    EXPECT_EQ(layer.addShape(Geometry::point({0, 0})), 5000000001);
    layer.setValue(3, "Total population", 8);
    layer.save();
    EXPECT_EQ(run("SELECT POP || hex(PHOTO) FROM FEA WHERE UID = 3"), "800FF");

    EXPECT_FALSE(layer.applyStoredStyle("other"));
    EXPECT_TRUE(layer.applyStoredStyle(layer.tableSetName()));
    EXPECT_EQ(layer.style().transparency, 40);
}

TEST_F(SqliteLayer, ARefusedSaveChangesNothing) {
    run("CREATE TRIGGER refuse BEFORE INSERT ON FEA BEGIN SELECT RAISE(ABORT, 'no room'); END");
    TGIS_LayerSqlSqlite layer(path);
    layer.deleteShape(1);
    layer.deleteField(2);
    layer.addShape(Geometry::point({0, 0}));
    EXPECT_THAT([&] { layer.save(); }, FailsWith("no room"));
    EXPECT_TRUE(layer.isModified());
    EXPECT_EQ(run("SELECT count(POP) FROM FEA"), 2);
}

TEST_F(SqliteLayer, BadSourcesNameTheFile) {
    const auto open = [&] { const TGIS_LayerSqlSqlite layer(path); };
    run("UPDATE GEO SET GEOMETRY = substr(GEOMETRY, 1, 30)");
    EXPECT_THAT(open, FailsWith("layer.ttkls\": A geometry is damaged."));
    os::writeFile(database, std::string(5000, 'x'));
    EXPECT_THAT(open, FailsWith("layer.ttkls"));
    os::removeFile(database);
    EXPECT_THAT(open, FailsWith("data.sqlite"));
    EXPECT_FALSE(os::findFile(database));

    os::writeFile(toPath(path), "Dialect=MSSQL\nLayer=a\nADO=Data Source=127.0.0.1,1;User ID=u;Password=hush\n");
    EXPECT_THAT([&] { const TGIS_LayerSqlAdo layer(path); },
                testing::AllOf(FailsWith("layer.ttkls"), testing::Not(FailsWith("hush"))));
}

TEST(Wkb, RoundTripsAndReadsOtherDialects) {
    const auto read = [](const QByteArray& bytes) {
        return fromWkb({bytes.data(), static_cast<std::size_t>(bytes.size())});
    };
    Geometry lines = Geometry::line({{0, 0}, {1, 1}});
    lines.addPart(std::vector<Point>{{2, 2}, {3, 3}});
    for (const Geometry& geometry :
         {Geometry(), Geometry::point({1, 2}), Geometry::multiPoint(std::vector<Point>{{1, 2}}), lines})
        EXPECT_EQ(read(toWkb(geometry)), geometry);
    const auto bigEndianWithHeight =
        QByteArray::fromHex("00 000003E9 3FF0000000000000 4000000000000000 4008000000000000");
    EXPECT_EQ(read(bigEndianWithHeight), Geometry::point({1, 2}));
    EXPECT_THROW(read(QByteArray::fromHex("01 02000000 FFFFFFFF")), Error);
}

}  // namespace
}  // namespace mappack
