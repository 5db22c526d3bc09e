#include "mappack/topology/overlay.h"

#include "mappack/formats/shapefile.h"
#include "mappack/model/planar.h"
#include "mappack/topology/search.h"
#include "mappack/topology/topology.h"
#include "tests/support/folders.h"

namespace mappack {
namespace {

using testing::ElementsAre;

QString sample(const std::string& name) { return QString::fromStdString(test::sample(name)); }

ShapeSet all(const TGIS_LayerVector& layer) { return {layer, layer.find()}; }

double totalArea(const GeometryTable& table) {
    double sum = 0;
    for (std::size_t row = 0; row < table.size(); ++row) sum += planarArea(table[row]);
    return sum;
}

/// With self-crossing rings repaired, as the overlays do.
double repairedArea(const TGIS_LayerVector& layer) {
    double sum = 0;
    for (const Uid uid : layer.find()) sum += planarArea(unionShapes({layer, {uid}}));
    return sum;
}

TEST(Overlay, IntersectionWithAGridInAnotherSystemConservesArea) {
    const TGIS_LayerSHP counties(sample("counties.shp"));
    TGIS_LayerVector grid("grid", CoordinateSystem::fromEpsg(3857));
    for (int x = -21; x < 21; ++x) {
        for (int y = 0; y < 12; ++y)
            grid.addShape(Geometry::rectangle({x * 1e6, y * 1e6, (x + 1) * 1e6, (y + 1) * 1e6}));
    }
    const Pieces pieces = intersectShapes(all(counties), all(grid), ShapeType::Polygon);
    EXPECT_NEAR(totalArea(pieces.geometries) / repairedArea(counties), 1, 1e-7);
    EXPECT_GT(pieces.geometries.size(), counties.shapeCount());

    std::vector<std::pair<Uid, Uid>> pairs;
    for (std::size_t i = 0; i < pieces.inputUids.size(); ++i)
        pairs.emplace_back(pieces.inputUids[i], pieces.overlayUids[i]);
    EXPECT_TRUE(std::ranges::is_sorted(pairs));
    EXPECT_EQ(intersectShapes(all(grid), all(counties), ShapeType::Polygon).geometries.size(), pairs.size());
}

TEST(Overlay, OutputTypeChoosesAreasLinesOrCrossings) {
    TGIS_LayerVector input, overlay;
    input.addShape(Geometry::rectangle({0, 0, 10, 10}));
    overlay.addShape(Geometry::rectangle({10, 0, 20, 4}));
    overlay.addShape(Geometry::rectangle({5, 5, 20, 20}));
    overlay.addShape(Geometry::point({1, 1}));

    EXPECT_THAT(intersectShapes(all(input), all(overlay), ShapeType::Polygon).overlayUids, ElementsAre(2));
    const Pieces lines = intersectShapes(all(input), all(overlay), ShapeType::Arc);
    ASSERT_THAT(lines.overlayUids, ElementsAre(1));
    EXPECT_EQ(planarLength(lines.geometries[0]), 4);
    const Pieces points = intersectShapes(all(input), {overlay, {3, 2}}, ShapeType::Point);
    ASSERT_THAT(points.overlayUids, ElementsAre(2, 3));
    EXPECT_THAT(points.geometries[0].points, ElementsAre(Point{5, 10}, Point{10, 5}));
}

TEST(Overlay, CountiesDissolveIntoStatesAndClipBackOutOfThem) {
    const TGIS_LayerSHP counties(sample("counties.shp"));
    std::map<QString, std::vector<Uid>> byState;
    for (const Uid uid : counties.find()) byState[counties.value(uid, "STATE").toText()].push_back(uid);
    std::vector<std::vector<Uid>> groups;
    for (const auto& entry : byState) groups.push_back(entry.second);

    const GeometryTable states = unionGroups(counties, groups);
    EXPECT_EQ(states.size(), 52u);
    EXPECT_NEAR(totalArea(states) / repairedArea(counties), 1, 1e-7);
    EXPECT_NEAR(planarArea(unionShapes(all(counties))) / totalArea(states), 1, 1e-7);
    EXPECT_EQ(clipShapes(all(counties), unionShapes({counties, byState["Kansas"]})).inputUids, byState["Kansas"]);
}

TEST(Search, ShortcutsAgreeWithTheFullRelation) {
    const TGIS_LayerSHP counties(sample("counties.shp"));
    const Uid wichita = shapeContaining(counties, {-97.33, 37.69}).value();
    EXPECT_EQ(counties.value(wichita, "GEOID"), Value("20173"));
    EXPECT_FALSE(shapeContaining(counties, {-40, 30}));

    const Geometry centre = Geometry::point({-77, 38});
    for (const Geometry& area :
         {buffer(centre, 3, 0), buffer(centre, 3, 32), buffer(centre, 1e-4, 0), buffer(centre, 1e-4, 32),
          Geometry(counties.geometry(wichita)), Geometry::line({{-100, 40}, {-90, 35}})}) {
        std::vector<Uid> expected = counties.find();
        std::erase_if(expected, [&](Uid uid) { return !interiorsMeet(area, counties.geometry(uid)); });
        EXPECT_EQ(shapesMeeting(counties, area), expected);
    }
    const auto mercator = CoordinateSystem::fromEpsg(3857);
    EXPECT_THAT(shapesMeeting(counties, buffer(Geometry::point(mercator.fromWgs84({-97.33, 37.69})), 100, 0), mercator),
                ElementsAre(wichita));
}

}  // namespace
}  // namespace mappack
