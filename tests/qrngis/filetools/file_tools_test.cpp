#include <QDropEvent>
#include <QMimeData>

#include "platform/ui/status_bar.h"
#include "qrngis/filetools/compute_area.h"
#include "qrngis/filetools/merge.h"
#include "tests/qrngis/support/tool_test.h"

namespace qrngis {
namespace {

using namespace mappack;
using namespace testing;
using mappack::Field;
using mappack::Value;
using test::fieldNames;
using test::layerOf;
using test::valuesOf;
using enum FieldType;

class FileTools : public test::ToolTest {
protected:
    /// A shapefile of one point.
    QString write(const char* file, const std::vector<Field>& fields, const std::vector<Value>& values,
                  const ShapefileOptions& options = {}) {
        writeShapefile(pathOf(file), *layerOf("", fields, {{Geometry::point({-100, 40}), values}}, 4269), options);
        return pathOf(file);
    }

    /// A table alone, whose last field is a memo.
    void writeSites(const std::vector<std::vector<Value>>& rows) {
        std::vector<test::Feature> features;
        for (const auto& row : rows) features.push_back({{}, row});
        const std::vector<Field> fields{
            {"NAME", String}, {"SINCE", Date}, {"LAT", Float, 10, 7}, {"LON", String}, {"NOTES", String}};
        writeShapefile(pathOf("sites.shp"), *layerOf("", fields, features));
        for (const char* name : {"sites.shp", "sites.shx"}) os::removeFile(folder / name);
        os::File::open(folder / "sites.dbf", os::Access::ReadWrite).writeAt(32 * 5 + 11, "M");
    }
};

TEST_F(FileTools, ComputeAreaMeasuresInTheGivenSystem) {
    const test::TemporaryFolder output;
    writeShapefile(pathOf("plots.shp"), *layerOf("", {{"qrn_area", Number, 2}},
                                                 {{Geometry::rectangle({0, 0, 2, 3}), {1}}, {{}, {1}}}, 4326));
    openTool("menuItemComputeArea", "TfrmComputeArea");
    const auto total = [&] { return test::find<QLineEdit>(*tool, "editComputeArea").text(); };
    fillIn({{"editShapeFname", pathOf("plots.shp")}});
    EXPECT_EQ(press("bbtnStart"), "Select output folder.");
    fillIn({{"editOutDir", toText(output.path())}, {"editEPSG", "UTM"}});
    EXPECT_EQ(press("bbtnStart"), "'UTM' is not a valid integer value");
    fillIn({{"editEPSG", "32614"}});
    EXPECT_EQ(press("bbtnStart"), "done.");
    EXPECT_EQ(total(), "6.000");
    EXPECT_THAT(ogrinfo(output / "plots.SHP"), AllOf(HasSubstr("qrn_area (Integer) = 6"), HasSubstr("UTM zone 14N")));
    EXPECT_EQ(press("bbtnStart"), "there is already same shape file name.");

    fillIn({{"editShapeFname", toText(test::sample("states.shp"))}, {"editEPSG", "4269"}});
    EXPECT_EQ(press("bbtnStart"), "done.");
    const TGIS_LayerSHP states(toText(output / "states.SHP"));
    const Uid colorado = states.find({.condition = "NAME = 'Colorado'"}).at(0);
    EXPECT_NEAR(states.value(colorado, "QRN_AREA").toDouble(), 269.6e9, 0.5e9);
    EXPECT_NEAR(total().toDouble(), 9.35e12, 0.1e12);
}

TEST(ComputeArea, MeasuresASelfCrossingShapeAsTheOverlaysRepairIt) {
    const test::TemporaryFolder folder;
    const Geometry tie = Geometry::polygon({{-100, 40}, {-99, 41}, {-99, 40}, {-100, 41}});
    writeShapefile(toText(folder / "tie.shp"), *layerOf("", {}, {{tie}}, 4269));
    os::createFolders(folder / "out");
    const double total = computeAreas(folder / "out", folder / "tie.shp", 4269);
    EXPECT_NEAR(total, 4.7e9, 0.1e9);
    EXPECT_NEAR(TGIS_LayerSHP(toText(folder / "out" / "tie.SHP")).value(1, "QRN_AREA").toDouble(), total, 1e-4);
}

TEST_F(FileTools, MergeLosesNoValueAndNoLetter) {
    const QString japanese = write("a.shp", {{"NAME", String}, {"CODE", Number}, {"RATE", Number}, {"UID", Number}},
                                   {"東京", 7, 1, 1}, {.codePage = 932});
    os::removeFile(folder / "a.cpg");
    const QString spanish = write("b.shp", {{"name", String}, {"CODE", String}, {"RATE", Float}, {"OWNER", String}},
                                  {"Doña Ana", "x-1", 2.5, "me"}, {.system = CoordinateSystem::fromEpsg(3857)});

    mergeShapefiles({{japanese, spanish}, pathOf("both.shp")});
    const TGIS_LayerSHP both(pathOf("both.shp"));
    EXPECT_THAT(fieldNames(both), ElementsAre("NAME", "CODE", "RATE", "OWNER"));
    EXPECT_EQ(valuesOf(both, "CODE") + " " + valuesOf(both, "RATE") + " " + valuesOf(both, "OWNER"), "7|x-1 1|2.5 |me");
    EXPECT_THAT(ogrinfo(folder / "both.shp"), AllOf(HasSubstr("= 東京"), HasSubstr("= Doña Ana"),
                                                    HasSubstr("(-100.000000, 40.000000) - (-100.000000, 40.000000)")));

    mergeShapefiles({{japanese, spanish}, pathOf("first.shp"), "RATE < 2"});
    EXPECT_EQ(os::readFile(folder / "first.cpg"), "932");
    EXPECT_THAT(ogrinfo(folder / "first.shp"), AllOf(HasSubstr("= 東京"), HasSubstr("Feature Count: 1")));
}

TEST_F(FileTools, MergeAndComputeAreaKeepHeightsAndMeasures) {
    const std::string heights = "POLYGON Z ((0 0 10,0 2 10,2 2 30,2 0 30,0 0 10))",
                      measures = "POLYGON M ((0 0 1,0 2 2,2 2 3,2 0 4,0 0 1))";
    writeWithGdal(folder / "heights.shp", {heights});
    writeWithGdal(folder / "measures.shp", {measures});
    writeWithGdal(folder / "moved.shp", {heights}, 3857);
    const auto shapeOf = [](const os::Path& file) {
        const std::string read = ogrinfo(file);
        return read.substr(read.rfind("\n  ") + 3);
    };
    for (const auto& [name, wkt] : {std::pair{"heights", heights}, {"measures", measures}}) {
        SCOPED_TRACE(name);
        const QString source = pathOf((std::string(name) + ".shp").c_str());
        const os::Path merged = folder / (std::string(name) + ".merged.shp");
        mergeShapefiles({{source}, toText(merged)});
        EXPECT_THAT(shapeOf(merged), StartsWith(wkt));
        const test::TemporaryFolder output;
        computeAreas(output.path(), folder / (std::string(name) + ".shp"), 4326);
        EXPECT_THAT(shapeOf(output / (std::string(name) + ".SHP")), StartsWith(wkt));
    }
    mergeShapefiles({{pathOf("heights.shp"), pathOf("moved.shp")}, pathOf("both.shp")});
    EXPECT_THAT(ogrinfo(folder / "both.shp"),
                AllOf(HasSubstr(heights), HasSubstr("POLYGON Z ((0 0 10,0.0 0.000017966305682 10,")));
}

/// Two points whose table has two fields of one name, as some programs write.
void writeTwins(const os::Path& shp) {
    test::python(R"(
import sys
from osgeo import ogr
ogr.UseExceptions()
file = ogr.GetDriverByName('ESRI Shapefile').CreateDataSource(sys.argv[1])
layer = file.CreateLayer('twins', None, ogr.wkbPoint)
for name, kind, width in [('Point_ID', ogr.OFTString, 12), ('Point_IX', ogr.OFTInteger, 9)]:
    field = ogr.FieldDefn(name, kind)
    field.SetWidth(width)
    layer.CreateField(field)
for number in (1, 2):
    feature = ogr.Feature(layer.GetLayerDefn())
    feature.SetField(0, f'P-{number}')
    feature.SetField(1, 400 + number)
    feature.SetGeometry(ogr.CreateGeometryFromWkt(f'POINT ({number} 1)'))
    layer.CreateFeature(feature)
file = None
with open(sys.argv[1][:-4] + '.dbf', 'r+b') as table:
    table.seek(64)
    table.write(b'Point_ID\0\0\0'))",
                 {shp});
}

TEST_F(FileTools, MergeKeepsBothOfTwoFieldsOfOneName) {
    writeTwins(folder / "twins.shp");
    writeTwins(folder / "more.shp");
    mergeShapefiles({{pathOf("twins.shp"), pathOf("more.shp")}, pathOf("merged.shp")});
    EXPECT_THAT(ogrinfo(folder / "merged.shp"),
                AllOf(HasSubstr("Feature Count: 4"), HasSubstr("Point_ID: String (12.0)\nPoint_ID_1: Integer (9.0)"),
                      HasSubstr("Point_ID (String) = P-2\n  Point_ID_1 (Integer) = 402")));
}

TEST_F(FileTools, MergeReadsATableInTheCodePageOfItsHeader) {
    test::python(R"(
import sys
from osgeo import ogr
ogr.UseExceptions()
file = ogr.GetDriverByName('ESRI Shapefile').CreateDataSource(sys.argv[1] + '/mexico.shp')
layer = file.CreateLayer('mexico', None, ogr.wkbPoint, ['ENCODING=CP1252'])
layer.CreateField(ogr.FieldDefn('NAME', ogr.OFTString))
feature = ogr.Feature(layer.GetLayerDefn())
feature.SetField(0, 'México')
feature.SetGeometry(ogr.CreateGeometryFromWkt('POINT (-99 19)'))
layer.CreateFeature(feature)
file = None
with open(sys.argv[1] + '/mexico.dbf', 'r+b') as table:
    table.seek(29)
    table.write(b'\x57'))",
                 {folder.path()});
    os::removeFile(folder / "mexico.cpg");
    mergeShapefiles({{pathOf("mexico.shp")}, pathOf("merged.shp")});
    EXPECT_THAT(ogrinfo(folder / "merged.shp"), HasSubstr("NAME (String) = México"));
}

TEST_F(FileTools, MergeWindowRefusesAndThenMerges) {
    write("a.shp", {{"A", Number}}, {1});
    write("wide.shp", {{"A", Number}, {"B", Number}}, {2, 3});
    os::writeFile(folder / "table.dbf", "mine");
    const auto before = test::snapshot(folder.path());
    openTool("menuItemMerge", "TfrmMergeShape");
    auto& list = test::find<QListWidget>(*tool, "listShoriFname");
    dialogs.choices.push_back({folder / "a.shp", folder / "wide.shp"});
    press("bbtnAddFiles");
    const std::pair<QString, QString> refusals[] = {{"", "set save file name"},
                                                    {pathOf("A.SHP"), "already exists save file name."},
                                                    {pathOf("table.shp"), "already exists save file name."},
                                                    {pathOf("out.dbf"), "set extension name to \"shp\""},
                                                    {pathOf("out.shp"), "diffrent field count."}};
    for (const auto& [output, message] : refusals) {
        fillIn({{"editSaveShapeFname", output}});
        EXPECT_EQ(press("bbtnStart"), message);
    }
    EXPECT_EQ(test::find<ui::StatusBar>(*tool, "StatusBar1").text(), "stop.");
    EXPECT_EQ(test::snapshot(folder.path()), before);

    list.setCurrentRow(1);
    press("BitBtn1");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(pathOf("a.shp")), QUrl::fromLocalFile(pathOf("a.dbf"))});
    QDropEvent drop({}, Qt::CopyAction, &files, {}, {});
    static_cast<QObject*>(tool)->event(&drop);
    EXPECT_EQ(press("bbtnStart"), "done.");
    EXPECT_EQ(valuesOf(TGIS_LayerSHP(pathOf("out.shp")), "A"), "1|1");
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(tool->isVisible());
}

TEST_F(FileTools, ATableBecomesPointsInTheMap) {
    writeSites({{"Doña Ana", QDate(2020, 2, 29), 32.3456789, "-106.75", "1"}, {{}, {}, 40.0, " -100"}});
    openTool("menuItemCreatePtShapefile", "TfrmCreatePointShapeFile");
    map().close();
    dialogs.choices.push_back({folder / "sites.dbf"});
    press("BitBtn1");
    EXPECT_EQ(press("bbtnRead"), "OK.");
    EXPECT_EQ(press("bbtnRead"), "OK.");
    EXPECT_THAT(layerNames(), ElementsAre("sitespts", "sitespts_2"));
    EXPECT_THAT(ogrinfo(folder / "sitespts.shp"),
                AllOf(HasSubstr("NAD83"), HasSubstr("POINT (-106.75 32.3456789)"), HasSubstr("POINT (-100 40)"),
                      HasSubstr("= Doña Ana"), HasSubstr("SINCE (Date) = 2020/02/29"), Not(HasSubstr("NOTES"))));

    fillIn({{"editOutput", pathOf("sites.shp")}});
    EXPECT_THAT(press("bbtnRead").toStdString(), HasSubstr("lose its memos"));
}

TEST_F(FileTools, ABadCoordinateNamesItsRowAndLeavesNothing) {
    openTool("menuItemCreatePtShapefile", "TfrmCreatePointShapeFile");
    fillIn({{"editInput", pathOf("sites.dbf")}, {"editOutput", pathOf("out.shp")}});
    const std::tuple<Value, Value, QString> cases[] = {
        {40.0, "west", "Row 2: \"west\" in the field LON is not a longitude."},
        {{}, "-100", "Row 2: \"\" in the field LAT is not a latitude."},
        {-100.0, "40", "Row 2: \"-100\" in the field LAT is not a latitude."}};
    for (const auto& [latitude, longitude, message] : cases) {
        writeSites({{"good", {}, 1.0, "2"}, {"bad", {}, latitude, longitude}});
        EXPECT_EQ(press("bbtnRead"), message);
    }
    writeSites({{"good", {}, 1.0, "2"}, {"bad", {}, 2.0, "3"}});
    test::python(R"py(
import struct, sys
table = bytearray(open(sys.argv[1], "rb").read())
header, record = struct.unpack_from("<HH", table, 8)
at, start = 32, 1
while table[at + 16] and table[at:at + 3] != b"LAT":
    start, at = start + table[at + 16], at + 32
table[header + record + start:header + record + start + table[at + 16]] = b"north".rjust(table[at + 16])
open(sys.argv[1], "wb").write(table)
)py",
                 {folder / "sites.dbf"});
    EXPECT_EQ(press("bbtnRead"), "Row 2: \"north\" in the field LAT is not a latitude.");
    fillIn({{"editLonCol", "6"}});
    EXPECT_EQ(press("bbtnRead"), "The table has no column 6 to take the longitude from.");
    EXPECT_THAT(test::snapshot(folder.path()), ElementsAre(Key("sites.cpg"), Key("sites.dbf")));
    EXPECT_THAT(layerNames(), ElementsAre("land", "counties", "states", "capitals"));
}

}  // namespace
}  // namespace qrngis
