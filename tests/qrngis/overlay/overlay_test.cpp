#include <numeric>

#include "qrngis/overlay/clip.h"
#include "qrngis/overlay/dissolve.h"
#include "qrngis/overlay/export_layer.h"
#include "qrngis/overlay/intersect.h"
#include "tests/qrngis/support/tool_test.h"

namespace qrngis {
namespace {

using namespace mappack;
using namespace testing;
using test::fieldNames;
using test::layerOf;
using test::valuesOf;
using enum FieldType;

Geometry box(double xmin, double ymin, double xmax, double ymax) {
    return Geometry::rectangle({xmin, ymin, xmax, ymax});
}
ShapeSet all(const TGIS_LayerVector& layer) { return {layer, layer.find()}; }

double totalArea(const TGIS_LayerVector& layer) {
    const std::vector<double> areas = layer.areas(layer.find());
    return std::reduce(areas.begin(), areas.end());
}

TEST(Intersect, OffersTheOutputTypesThatTwoKindsCanGive) {
    using enum ShapeType;
    const std::tuple<ShapeType, ShapeType, size_t> cases[] = {{Point, Polygon, 1},   {Arc, MultiPoint, 1},
                                                              {Arc, Arc, 2},         {Polygon, Arc, 2},
                                                              {Polygon, Polygon, 3}, {Unknown, Polygon, 1}};
    for (const auto& [input, overlay, count] : cases) EXPECT_EQ(outputTypesFor(input, overlay).size(), count);
}

TEST(Intersect, CarriesBothLayersFieldsAndTheThreeAreas) {
    const Geometry bowTie = Geometry::polygon({{20, 0}, {24, 4}, {24, 0}, {20, 4}});
    const auto input = layerOf("in", {{"NAME", String}}, {{box(0, 0, 4, 4), {"a"}}, {bowTie, {"tie"}}});
    const auto overlay = layerOf("over", {{"name", String}, {"ZONE", Number}},
                                 {{box(2, 0, 30, 10), {"x", 1}}, {box(-1, -1, 1, 1), {"y", 2}}});

    const auto areas = intersectLayers(all(*input), all(*overlay), ShapeType::Polygon);
    EXPECT_EQ(areas->name(), "in_over_intersect");
    EXPECT_THAT(fieldNames(*areas), ElementsAre("NAME", "name_1", "ZONE", "qrninsqmt", "qrnovsqmt", "qrnptsqmt"));
    EXPECT_EQ(valuesOf(*areas, "NAME"), "a|a|tie");
    EXPECT_EQ(valuesOf(*areas, "name_1"), "x|y|x");
    EXPECT_TRUE(valuesOf(*areas, "qrninsqmt").startsWith("16|16|"));
    EXPECT_EQ(valuesOf(*areas, "qrnovsqmt"), "280|4|280");
    EXPECT_TRUE(valuesOf(*areas, "qrnptsqmt").startsWith("8|1|"));

    const auto crossings = intersectLayers({*input, {1}}, {*overlay, {2}}, ShapeType::Point);
    EXPECT_THAT(crossings->geometry(1).points, ElementsAre(Point{0, 1}, Point{1, 0}));
    EXPECT_EQ(valuesOf(*crossings, "qrninsqmt"), "0");
    EXPECT_EQ(valuesOf(*intersectLayers({*input, {1}}, all(*overlay), ShapeType::Arc), "GIS_LENGTH"), "2");

    const auto sites = layerOf("sites", {}, {{Geometry::point({3, 3})}, {Geometry::point({9, 99})}});
    EXPECT_EQ(valuesOf(*intersectLayers(all(*sites), all(*input), ShapeType::Point), "qrnovsqmt"), "16");
}

TEST(Intersect, ConservesAreaAcrossCoordinateSystems) {
    const TGIS_LayerSHP counties(toText(test::sample("counties.shp")));
    const ShapeSet kansas{counties, counties.find({.condition = "STATE = 'Kansas'"})};
    const auto halves = layerOf("halves", {}, {{box(-12e6, 4e6, -11e6, 5e6)}, {box(-11e6, 4e6, -10e6, 5e6)}}, 3857);

    const auto result = intersectLayers(kansas, all(*halves), ShapeType::Polygon);
    const std::vector<double> areas = counties.areas(kansas.uids);
    EXPECT_GT(result->shapeCount(), kansas.uids.size());
    EXPECT_NEAR(totalArea(*result) / std::reduce(areas.begin(), areas.end()), 1, 1e-5);
    EXPECT_EQ(result->coordinateSystem().epsg(), 4269);
    EXPECT_TRUE((Extent{-103, 36, -94, 41}).contains(result->extent()));
}

TEST(Intersect, MeasuresASelfCrossingShapeAsItCutsIt) {
    const auto tie = layerOf("tie", {}, {{Geometry::polygon({{-100, 40}, {-99, 41}, {-99, 40}, {-100, 41}})}}, 4269);
    const auto halves = layerOf("halves", {}, {{box(-101, 39, -99.7, 42)}, {box(-99.7, 39, -98, 42)}}, 4269);
    const auto cut = intersectLayers(all(*tie), all(*halves), ShapeType::Polygon);
    ASSERT_EQ(cut->shapeCount(), 2u);
    const auto areasIn = [](const TGIS_LayerVector& layer, const char* field) {
        std::vector<double> areas;
        for (const Uid uid : layer.find()) areas.push_back(layer.value(uid, field).toDouble());
        return areas;
    };
    const double source = areasIn(*cut, "qrninsqmt").at(0);
    EXPECT_NEAR(source, 4.7e9, 0.1e9);
    const std::vector<double> pieces = areasIn(*cut, "qrnptsqmt");
    EXPECT_NEAR(pieces[0] + pieces[1], source, 1e-5 * source);

    const auto whole =
        intersectLayers(all(*tie), all(*layerOf("all", {}, {{box(-101, 39, -98, 42)}}, 4269)), ShapeType::Polygon);
    EXPECT_THAT(areasIn(*whole, "qrnptsqmt"), ElementsAre(DoubleNear(source, 1e-6 * source)));
    EXPECT_THAT(areasIn(*whole, "qrninsqmt"), ElementsAre(DoubleNear(source, 1e-6 * source)));
}

TEST(Clip, CutsOnceWhereClippingPolygonsOverlapAndTakesSelfCrossingOnes) {
    const auto frames = layerOf("frames", {}, {{box(0, 0, 6, 2)}, {box(4, 0, 8, 2)}, {Geometry::point({50, 1})}});
    const auto roads = layerOf("roads", {{"ID", Number}},
                               {{Geometry::line({{50, 0}, {50, 2}}), {1}}, {Geometry::line({{-5, 1}, {20, 1}}), {2}}});
    const auto clipped = clipLayers(all(*roads), makeUnion(*frames, false));
    EXPECT_EQ(valuesOf(*clipped, "ID") + ":" + valuesOf(*clipped, "GIS_LENGTH"), "2:8");

    const auto tie = layerOf("tie", {}, {{Geometry::polygon({{0, 0}, {4, 4}, {4, 0}, {0, 4}})}});
    EXPECT_EQ(valuesOf(*clipLayers(all(*tie), makeUnion(*frames, false)), "GIS_AREA"), "4");
    EXPECT_EQ(valuesOf(*clipLayers(all(*roads), makeUnion(*tie, false)), "GIS_LENGTH"), "2");

    frames->setSelected(2, true);
    EXPECT_EQ(valuesOf(*clipLayers(all(*roads), makeUnion(*frames, true)), "GIS_LENGTH"), "4");
    EXPECT_THAT([&] { makeUnion(*roads, false); }, FailsWith("does not containt any polygon shape!"));
    const auto flat = layerOf("flat", {}, {{box(0, 0, 5, 0)}});
    EXPECT_THAT([&] { makeUnion(*flat, false); }, FailsWith("Can not create union of polygons"));
}

TEST(Export, KeepsHeightsAndMeasuresInAnySystem) {
    const test::TemporaryFolder folder;
    const std::pair<const char*, const char*> shapes[] = {
        {"points", "POINT M (10 20 100)"},
        {"lines", "LINESTRING M (10 20 1,11 21 2)"},
        {"areas", "POLYGON M ((10 20 1,10 21 2,11 21 3,10 20 1))"},
        {"multipoints", "MULTIPOINT M ((10 20 7),(11 21 8))"},
        {"heights", "POLYGON ZM ((10 20 5 1,10 21 6 2,11 21 7 3,10 20 5 1))"}};
    for (const auto& [name, wkt] : shapes) {
        SCOPED_TRACE(name);
        const os::Path source = folder / (std::string(name) + ".shp");
        test::python(R"(
import sys
from osgeo import ogr, osr
ogr.UseExceptions()
system = osr.SpatialReference()
system.ImportFromEPSG(4326)
shape = ogr.CreateGeometryFromWkt(sys.argv[2])
file = ogr.GetDriverByName('ESRI Shapefile').CreateDataSource(sys.argv[1])
layer = file.CreateLayer('x', system, shape.GetGeometryType())
layer.CreateField(ogr.FieldDefn('ID', ogr.OFTInteger))
feature = ogr.Feature(layer.GetLayerDefn())
feature.SetGeometry(shape)
layer.CreateFeature(feature)
file = None)",
                     {source, wkt});
        const TGIS_LayerSHP layer(toText(source));
        exportLayer(layer, {toText(folder / "same.shp"), layer.coordinateSystem()});
        EXPECT_THAT(ogrinfo(folder / "same.shp"), HasSubstr(wkt));
        exportLayer(layer, {toText(folder / "moved.shp"), CoordinateSystem::fromEpsg(3857)});
        const std::string moved = ogrinfo(folder / "moved.shp");
        EXPECT_THAT(moved, AllOf(HasSubstr(std::string(wkt).substr(0, std::string(wkt).find('('))),
                                 HasSubstr("1113194.90793274 2273030.92698769 "), Not(HasSubstr("(10 20"))));
    }
}

TEST(HeightsAndMeasures, ClipAndIntersectKeepThemInTheResultAndItsFile) {
    const test::TemporaryFolder folder;
    // The heights rise by 10 a unit eastwards, and so do the measures along the line.
    writeWithGdal(folder / "terrain.shp", {"POLYGON Z ((0 0 10,0 2 10,2 2 30,2 0 30,0 0 10),"
                                           "(1.2 0.5 22,1.8 0.5 28,1.8 1.5 28,1.2 1.5 22,1.2 0.5 22))"});
    writeWithGdal(folder / "route.shp", {"LINESTRING M (0 1 0,4 1 40)"});
    writeWithGdal(folder / "wells.shp", {"POINT ZM (1.5 1 7 3)", "POINT ZM (0.5 1 8 4)"});
    const TGIS_LayerSHP terrain(toText(folder / "terrain.shp")), route(toText(folder / "route.shp")),
        wells(toText(folder / "wells.shp"));
    const auto frame = layerOf("frame", {}, {{box(1, -1, 3, 3)}}, 4326);
    const ClippingUnion clipping = makeUnion(*frame, false);

    const std::pair<std::shared_ptr<TGIS_LayerVector>, std::vector<std::string>> cases[] = {
        {clipLayers(all(terrain), clipping),
         {"POLYGON Z ((", "1 0 20", "1 2 20", "2 2 30", "2 0 30", "1.2 0.5 22", "1.8 1.5 28"}},
        {intersectLayers(all(terrain), all(*frame), ShapeType::Polygon),
         {"POLYGON Z ((", "1 0 20", "1 2 20", "2 2 30", "2 0 30", "1.2 0.5 22", "1.8 1.5 28"}},
        {clipLayers(all(route), clipping), {"LINESTRING M (1 1 10,3 1 30)"}},
        {clipLayers(all(wells), clipping), {"POINT ZM (1.5 1.0 7 3)"}},
        {intersectLayers(all(route), all(*frame), ShapeType::Point), {"MULTIPOINT M ((1 1 10),(3 1 30))"}}};
    for (const auto& [result, expected] : cases) {
        SCOPED_TRACE(result->name().toStdString());
        ASSERT_EQ(result->shapeCount(), 1u);
        const os::Path written = folder / (result->name().toStdString() + ".shp");
        writeShapefile(toText(written), *result);
        const std::string read = ogrinfo(written);
        const std::string shape = read.substr(read.rfind("\n  ") + 3);
        for (const std::string& part : expected) EXPECT_THAT(shape, HasSubstr(part));
        EXPECT_THAT(shape, Not(HasSubstr(" 0,")));
    }

    // Another program has changed the files since they were read; the layer still has what it read.
    writeWithGdal(folder / "terrain.shp", {"POLYGON ((5 5,5 6,6 6,5 5))"});
    exportLayer(terrain, {toText(folder / "exported.shp"), terrain.coordinateSystem()});
    EXPECT_THAT(ogrinfo(folder / "exported.shp"), HasSubstr("POLYGON Z ((0 0 10,0 2 10,2 2 30,2 0 30,0 0 10),"));
}

TEST(Export, RefusesToConvertALayerThatHasNoCoordinateSystem) {
    const test::TemporaryFolder folder;
    writeWithGdal(folder / "plain.shp", {"POINT (-122.51 37.65)"}, 0);
    const TGIS_LayerSHP plain(toText(folder / "plain.shp"));
    EXPECT_THAT(
        [&] {
            exportLayer(plain, {toText(folder / "out.shp"), CoordinateSystem::fromEpsg(3857)});
        },
        FailsWith("\"plain\" has no coordinate system"));
    EXPECT_FALSE(os::findFile(folder / "out.shp"));
    exportLayer(plain, {toText(folder / "out.shp"), plain.coordinateSystem()});
    EXPECT_THAT(ogrinfo(folder / "out.shp"), HasSubstr("POINT (-122.51 37.65)"));
    EXPECT_FALSE(os::findFile(folder / "out.prj"));
}

/// Two tracts, whose fields GDAL defines, with AREA made a dBASE "F" field; and a zone over part of them.
void writeTractsAndZones(const os::Path& folder) {
    test::python(R"(
import sys
from osgeo import ogr, osr
system = osr.SpatialReference()
system.ImportFromEPSG(26913)
def write(name, fields, shapes):
    file = ogr.GetDriverByName('ESRI Shapefile').CreateDataSource(f'{sys.argv[1]}/{name}.shp')
    layer = file.CreateLayer(name, system, ogr.wkbPolygon)
    for field, kind, width, precision in fields:
        definition = ogr.FieldDefn(field, kind)
        definition.SetWidth(width)
        definition.SetPrecision(precision)
        layer.CreateField(definition)
    for west, south, east, north, values in shapes:
        feature = ogr.Feature(layer.GetLayerDefn())
        feature.SetGeometry(ogr.CreateGeometryFromWkt(
            f'POLYGON (({west} {south},{west} {north},{east} {north},{east} {south},{west} {south}))'))
        for field, value in zip(fields, values): feature.SetField(field[0], value)
        layer.CreateFeature(feature)
write('tracts', [('NAME', ogr.OFTString, 12, 0), ('RATE', ogr.OFTReal, 5, 1), ('AREA', ogr.OFTReal, 18, 5),
                 ('POP', ogr.OFTInteger, 9, 0)],
      [(500000, 4000000, 500100, 4000100, ['a', 12.5, 10000.5, 100]),
       (500100, 4000000, 500200, 4000100, ['a', 30.1, 10000.25, 999999999])])
write('zones', [('ZONE', ogr.OFTInteger, 4, 0), ('DENSITY', ogr.OFTReal, 7, 2)],
      [(500050, 3999000, 501000, 4000100, [7, 1.25])])
with open(f'{sys.argv[1]}/tracts.dbf', 'r+b') as table:
    table.seek(32 * 3 + 11)
    table.write(b'F'))",
                 {folder});
}

/// Each field of a shapefile as GDAL reads it, and the letter of its dBASE definition.
std::string fieldsOf(const os::Path& shp) {
    return test::python(R"(
import sys
from osgeo import ogr
table = open(sys.argv[1][:-4] + '.dbf', 'rb').read()
file = ogr.Open(sys.argv[1])
definition = file.GetLayer().GetLayerDefn()
for i in range(definition.GetFieldCount()):
    field = definition.GetFieldDefn(i)
    print(field.GetName(), field.GetTypeName(), f'{field.GetWidth()}.{field.GetPrecision()}', chr(table[32 * i + 43])))",
                        {shp});
}

TEST(ResultFiles, KeepTheSourcesFieldDefinitionsAndWidenOnlyForAValue) {
    const test::TemporaryFolder folder;
    writeTractsAndZones(folder.path());
    const TGIS_LayerSHP tracts(toText(folder / "tracts.shp"));
    const TGIS_LayerSHP zones(toText(folder / "zones.shp"));
    const std::string tractFields = "NAME String 12.0 C\nRATE Real 5.1 N\nAREA Real 18.5 F\nPOP Integer 9.0 N\n";
    const auto written = [&](const TGIS_LayerVector& layer) {
        const os::Path file = folder / (layer.name().toStdString() + ".out.shp");
        writeShapefile(toText(file), layer);
        return fieldsOf(file);
    };

    exportLayer(tracts, {toText(folder / "exported.shp"), tracts.coordinateSystem()});
    EXPECT_EQ(fieldsOf(folder / "exported.shp"), tractFields);
    EXPECT_EQ(written(*clipLayers(all(tracts), makeUnion(zones, false))), tractFields);
    EXPECT_EQ(written(*intersectLayers(all(tracts), all(zones), ShapeType::Polygon)),
              tractFields +
                  "ZONE Integer 4.0 N\nDENSITY Real 7.2 N\n"
                  "qrninsqmt Real 10.4 F\nqrnovsqmt Real 12.4 F\nqrnptsqmt Real 10.4 F\n");
    EXPECT_EQ(written(*dissolve(tracts, {"NAME", {"RATE", "AREA", "POP"}})),
              "NAME String 12.0 C\nRATE Real 5.1 N\nAREA Real 18.5 F\nPOP Integer64 10.0 N\n");
}

TEST(Dissolve, CountiesMakeTheStates) {
    const TGIS_LayerSHP counties(toText(test::sample("counties.shp")));
    const auto states = dissolve(counties, {"STATE"});
    EXPECT_EQ(states->shapeCount(), 52u);
    EXPECT_NEAR(totalArea(*states) / totalArea(counties), 1, 1e-5);
}

TEST(Dissolve, GroupsByTheValueItselfAndSums) {
    const auto source =
        layerOf("source", {{"NAME", String, 8}, {"POP", Number, 3}, {"RATE", Float, 3, 1}, {"GeoId", Number, 3}},
                {{box(0, 0, 1, 1), {"O'Brien", 999, 0.5, 0}},
                 {box(5, 0, 6, 1), {"", 1, 2.0, {}}},
                 {box(1, 0, 2, 1), {"O'Brien", 999, 0.25, 0}},
                 {box(7, 0, 8, 1), {{}, 2, {}, {}}},
                 {box(9, 0, 10, 1), {"o'brien", 5, 2.0, 7}}});
    const auto result = dissolve(*source, {"NAME", {"POP", "RATE", "GeoId"}});
    EXPECT_EQ(valuesOf(*result, "NAME"), "O'Brien||o'brien");
    EXPECT_EQ(valuesOf(*result, "GIS_AREA"), "2|2|1");
    EXPECT_EQ(valuesOf(*result, "RATE"), "0.75||2");
    EXPECT_EQ(valuesOf(*result, "GeoId"), "||");
    EXPECT_EQ(valuesOf(*dissolve(*source, {"GeoId", {"POP"}}), "POP"), "1998|3|5");
    EXPECT_EQ(valuesOf(*dissolve(*source, {"RATE"}), "RATE"), "0.5|2|0.25|");

    const test::TemporaryFolder folder;
    exportLayer(*result, {toText(folder / "sums.shp")});
    EXPECT_THAT(ogrinfo(folder / "sums.shp"), HasSubstr("POP (Integer) = 1998"));

    source->setValue(1, "POP", std::numeric_limits<std::int64_t>::max());
    EXPECT_THAT([&] { dissolve(*source, {"NAME", {"POP"}}); }, FailsWith("too large"));
}

}  // namespace
}  // namespace qrngis
