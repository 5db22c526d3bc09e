#include "mappack/formats/shapefile.h"

#include <random>

#include "mappack/formats/table_file.h"
#include "tests/mappack/formats/vector_samples.h"
#include "tests/support/faults.h"

namespace mappack {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;

class Shapefile : public testing::Test {
protected:
    void patch(const char* file, std::size_t offset, std::string_view bytes) {
        os::File::open(folder / file, os::Access::ReadWrite).writeAt(offset, bytes);
    }
    std::unique_ptr<TGIS_LayerVector> named(const QString& name) {
        auto layer = std::make_unique<TGIS_LayerVector>();
        layer->addField({"NAME", FieldType::String, 20});
        layer->setValue(layer->addShape(Geometry::point({1, 2})), 0, name);
        return layer;
    }

    test::TemporaryFolder folder;
    const os::Path shp = folder / "out.shp";
    const QString path = toText(shp);
};

TEST_F(Shapefile, GdalReadsBackWhatWasWritten) {
    const auto places = samplePlaces();
    places->addField({"a_rather_long_name", FieldType::Float, 3, 8});
    places->addField({"a_rather_long_twin", FieldType::Float, 255, 0});
    places->setValue(1, 5, 0.12345678);
    places->setValue(1, 6, 1e20);
    places->addShape(Geometry());
    places->addShape(Geometry::polygon({{0, 0}, {1, 0}, {1, 1}}));
    writeShapefile(path, *places);

    const std::string features = ogrinfo(shp);
    for (const char* line : {"ID[\"EPSG\",4269]", "RATE: Real (10.3)", "a_rather_l: Real (10.8)",
                             "Extent: (0.000000, 0.000000) - (21.000000, 4.000000)", "NAME (String) = Doña Ana 東京",
                             "POP (Integer64) = 9007199254740993", "RATE (Real) = -12345.125\n",
                             "SINCE (Date) = 1899/12/31", "POP (Integer64) = (null)", "a_rather_l (Real) = 0.12345678",
                             "a_rather_1: Real (254.0)", "a_rather_1 (Real) = 100000000000000000000",
                             "Feature Count: 5", "POLYGON ((0 0,0 4,4 4,4 0,0 0),(1 1,2 1,2 2,1 2,1 1))",
                             "MULTIPOLYGON (((10 0,", "POLYGON ((0 0,1 1,1 0,0 0))"})
        EXPECT_THAT(features, HasSubstr(line));
    EXPECT_EQ(TGIS_LayerSHP(path).value(1, "a_rather_long_twin"), Value(1e20));
}

TEST_F(Shapefile, WritesChosenShapesInAnotherSystem) {
    const TGIS_LayerSHP capitals(toText(test::sample("capitals.shp")));
    writeShapefile(
        path, capitals,
        {.uids = capitals.find({.condition = "STATE = 'Texas'"}), .system = CoordinateSystem::fromEpsg(3857)});
    EXPECT_THAT(ogrinfo(shp),
                AllOf(HasSubstr("ID[\"EPSG\",3857]"), HasSubstr("Feature Count: 1\n"), HasSubstr("POINT (-1088")));

    writeShapefile(path, capitals, {.uids = std::vector<Uid>(), .emptyType = ShapeType::Arc});
    EXPECT_THAT(ogrinfo(shp),
                AllOf(HasSubstr("Line String"), HasSubstr("Feature Count: 0"), HasSubstr("GEOID: String")));
}

TEST_F(Shapefile, NeedsNoFieldsAndTakesPointsWithMultipoints) {
    TGIS_LayerVector bare;
    bare.addShape(Geometry::point({1, 2}));
    bare.addShape(Geometry::multiPoint(std::vector<Point>{{3, 4}, {5, 6}}));
    writeShapefile(path, bare);
    EXPECT_THAT(ogrinfo(shp), AllOf(HasSubstr("MULTIPOINT ((1 2))"), HasSubstr("MULTIPOINT ((3 4),(5 6))")));
    EXPECT_EQ(TGIS_LayerSHP(path).shapeCount(), 2u);
}

TEST_F(Shapefile, RefusesWhatItCannotHoldAndWritesNothing) {
    EXPECT_THAT([&] { writeShapefile(path, *named(QString(128, u'ñ'))); },
                FailsWith("\"NAME\" has a text of 256 bytes"));
    const auto mixed = named("a");
    mixed->addShape(Geometry::line({{0, 0}, {1, 1}}));
    EXPECT_THAT([&] { writeShapefile(path, *mixed); }, FailsWith("more than one kind"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(Shapefile, TextFollowsTheDeclaredOrAssumedEncoding) {
    writeShapefile(path, *named("東京"), {.codePage = 932});
    EXPECT_THAT(os::readFile(folder / "out.dbf"), HasSubstr("\x93\x8C\x8B\x9E"));
    EXPECT_EQ(TGIS_LayerSHP(path, 1252).value(1, 0), Value("東京"));
    os::removeFile(folder / "out.cpg");

    TGIS_LayerSHP assumed(path, 932);
    EXPECT_EQ(assumed.value(1, 0), Value("東京"));
    assumed.setValue(1, assumed.addField({"OTHER", FieldType::String}), "Doña");
    assumed.save();
    EXPECT_THAT(ogrinfo(shp), AllOf(HasSubstr("= 東京"), HasSubstr("= Doña")));

    writeShapefile(path, *named("Doña"), {.codePage = 932});
    EXPECT_EQ(os::readFile(folder / "out.cpg"), "UTF-8");
    writeShapefile(path, *named("Doña"), {.codePage = 1252});
    os::removeFile(folder / "out.cpg");
    EXPECT_EQ(TGIS_LayerSHP(path).value(1, 0), Value("Doña"));

    // A table that declares nothing keeps doing so where its text allows; one written anew is UTF-8.
    TGIS_LayerSHP undeclared(path);
    undeclared.setValue(1, 0, "Müller");
    undeclared.save();
    EXPECT_FALSE(os::findFile(folder / "out.cpg"));
    EXPECT_THAT(os::readFile(folder / "out.dbf"), HasSubstr("M\xFCller"));
    EXPECT_EQ(TGIS_LayerSHP(path).value(1, 0), Value("Müller"));
    os::removeFile(folder / "out.dbf");
    TGIS_LayerSHP tableless(path);
    tableless.setValue(1, tableless.addField({"NAME", FieldType::String}), "Doña");
    tableless.save();
    EXPECT_EQ(os::readFile(folder / "out.cpg"), "UTF-8");
    EXPECT_THAT(ogrinfo(shp), HasSubstr("NAME (String) = Doña"));
}

TEST_F(Shapefile, ReplacesOnlyItsOwnFilesInWhateverCase) {
    for (const char* name : {"out.DBF", "out.prj", "out.qix", "out.xlsx", "out.gis"})
        os::writeFile(folder / name, "old");
    writeShapefile(path, *named("a"));
    EXPECT_THAT(test::snapshot(folder.path()), ElementsAre(Key("out.DBF"), Key("out.cpg"), Key("out.gis"),
                                                           Key("out.shp"), Key("out.shx"), Key("out.xlsx")));
    EXPECT_EQ(TGIS_LayerSHP(toText(folder / "OUT.SHP")).value(1, 0), Value("a"));
}

TEST_F(Shapefile, AFailedSaveLeavesTheFilesAndTheEdits) {
    writeShapefile(path, *samplePlaces());
    const auto before = test::snapshot(folder.path());
    TGIS_LayerSHP layer(path);
    layer.deleteShape(1);
    for (int nth = 1; layer.isModified(); ++nth) {
        ASSERT_EQ(test::snapshot(folder.path()), before) << nth;
        ASSERT_LT(nth, 100);
        const test::FileFault fault(nth);
        try {
            layer.save();
        } catch (const Error& failure) {
            EXPECT_THAT(failure.what(), HasSubstr(shp));
        }
    }
    EXPECT_THAT(TGIS_LayerSHP(path).find({.condition = "POP = -5"}), ElementsAre(1));
}

TEST_F(Shapefile, SaveDoesNotOverwriteAnotherProgramsWork) {
    writeShapefile(path, *samplePlaces());
    TGIS_LayerSHP layer(path);
    layer.setValue(1, "POP", 1);
    {
        const auto editor = os::File::open(folder / "out.dbf", os::Access::ReadWrite, os::Share::Exclusive);
        EXPECT_THAT([&] { layer.save(); }, FailsWith("out.dbf"));
    }
    writeShapefile(path, *named("other"));
    EXPECT_THAT([&] { layer.save(); }, FailsWith("have changed"));
    EXPECT_EQ(layer.value(2, "NAME"), Value("O'Brien"));
}

TEST_F(Shapefile, SaveKeepsHeightsMemosAndUneditedDefinitions) {
    os::writeFile(
        folder / "in.csv",
        "WKT,MEMO,RATE,GONE\n\"LINESTRING Z (0 0 7,1 1 8)\",41,1.25,x\n\"LINESTRING Z (2 2 5,3 3 6)\",42,2.5,y\n");
    os::writeFile(folder / "in.csvt", "WKT,Integer(10),Real(6.2),String(1)");
    test::outputOf({"ogr2ogr", "-select", "MEMO,RATE,GONE", shp, folder / "in.csv"});
    patch("out.dbf", 32 + 11, "M");

    TGIS_LayerSHP layer(path);
    layer.deleteField(2);
    layer.renameField(0, "REMARKS", 10, 0);
    layer.deleteShape(1);
    layer.addShape(Geometry::line({{4, 4}, {5, 5}}));
    layer.save();
    EXPECT_THAT(ogrinfo(shp), AllOf(HasSubstr("RATE: Real (6.2)"), HasSubstr("REMARKS (String) = 42"),
                                    HasSubstr("LINESTRING Z (2 2 5,3 3 6)"), HasSubstr("LINESTRING Z (4 4 0,5 5 0)")));
    EXPECT_THAT(readDbfTable(toText(folder / "out.dbf")).foreign, ElementsAre(true, false));
}

TEST_F(Shapefile, RecordsMarkedDeletedAreHiddenButKept) {
    writeShapefile(path, *samplePlaces());
    patch("out.dbf", 32 * 6 + 1, "*");
    TGIS_LayerSHP layer(path);
    EXPECT_THAT(layer.find(), ElementsAre(2, 3));
    EXPECT_EQ(layer.extent().xmin, 10);

    const Shape kept = layer.shape(2);
    kept.setValue("POP", 6);
    layer.save();
    EXPECT_EQ(kept.value("POP"), Value(6));
    EXPECT_THAT(os::readFile(folder / "out.dbf"), HasSubstr("*Doña"));
    const TableFile table = readDbfTable(toText(folder / "out.dbf"));
    EXPECT_THAT(table.recordNumbers, ElementsAre(2, 3));
    EXPECT_EQ(table.table.column(1).value(0), Value(6));
}

TEST_F(Shapefile, DamageGivesAnErrorThatNamesTheFile) {
    writeShapefile(path, *samplePlaces());
    const auto useFully = [&] {
        const TGIS_LayerSHP layer(path);
        layer.find({.condition = "GIS_AREA + GIS_LENGTH > 0"});
        layer.loadColumns();
        layer.locate({1, 1}, 1);
    };
    std::mt19937 random(3);
    for (const char* name : {"out.shp", "out.shx", "out.dbf"}) {
        const std::string whole = os::readFile(folder / name);
        for (std::size_t size = 0; size + 1 < whole.size(); size += 7) {
            os::writeFile(folder / name, whole.substr(0, size));
            EXPECT_THAT(useFully, FailsWith(shp)) << name << " cut at " << size;
        }
        for (std::size_t position = 0; position < whole.size(); ++position) {
            os::writeFile(folder / name, std::string(whole).replace(position, 1, 1, static_cast<char>(random())));
            try {
                useFully();
            } catch (const Error& failure) {
                EXPECT_THAT(failure.what(), HasSubstr(shp)) << name << " garbled at " << position;
            }
        }
        os::writeFile(folder / name, whole);
    }
}

}  // namespace
}  // namespace mappack
