#include <random>

#include "mappack/model/geometry_table.h"
#include "mappack/model/planar.h"

namespace mappack {
namespace {

using testing::ElementsAre;

Geometry nestedSquares(std::initializer_list<Extent> squares) {
    Geometry polygon(ShapeType::Polygon);
    for (const Extent& square : squares) polygon.addPart(Geometry::rectangle(square).points());
    return polygon;
}

TEST(Planar, RingsAreHolesByNestingWhateverTheirOrderAndDirection) {
    const Geometry island = nestedSquares({{2, 2, 8, 8}, {4, 4, 5, 5}, {0, 0, 10, 10}, {20, 0, 21, 1}});
    const auto groups = groupRings(island);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1].shell, 2u);
    EXPECT_THAT(groups[1].holes, ElementsAre(0));
    EXPECT_EQ(planarArea(island), 100 - 36 + 1 + 1);
    EXPECT_EQ(sideOfPolygon(island, {3, 3}), Side::Outside);
    EXPECT_EQ(sideOfPolygon(island, {4.5, 4.5}), Side::Inside);
    EXPECT_EQ(sideOfPolygon(island, {2, 5}), Side::Boundary);
    EXPECT_EQ(distanceTo(island, {3, 2.5}), 0.5);
}

TEST(Planar, CentroidFallsBackFromAreaToLengthToVertices) {
    const Point holed = centroid(nestedSquares({{0, 0, 4, 4}, {2, 1, 4, 3}}));
    EXPECT_DOUBLE_EQ(holed.x, (16 * 2 - 4 * 3) / 12.0);
    EXPECT_DOUBLE_EQ(holed.y, 2);
    EXPECT_EQ(centroid(Geometry::line({{0, 0}, {6, 0}, {6, 2}})), (Point{3.75, 0.25}));
    EXPECT_EQ(centroid(Geometry::polygon({{0, 0}, {2, 2}, {0, 0}})), (Point{1, 1}));
    EXPECT_EQ(centroid(Geometry::line({{7, 8}})), (Point{7, 8}));
}

TEST(Planar, TouchingARectangleIsNotMeetingItsInterior) {
    const Extent box{0, 0, 10, 10};
    const struct {
        const char* what;
        Geometry geometry;
        bool touches;
        bool meets;
    } cases[] = {
        {"neighbour", Geometry::rectangle({10, 0, 20, 10}), true, false},
        {"the same", Geometry::rectangle(box), true, true},
        {"around it", Geometry::rectangle({-5, -5, 15, 15}), true, true},
        {"around it, with a hole", nestedSquares({{-5, -5, 15, 15}, {-1, -1, 11, 11}}), false, false},
        {"line through", Geometry::line({{-1, 5}, {11, 6}}), true, true},
        {"line over the corner", Geometry::line({{5, 15}, {15, 5}}), true, false},
        {"line past the corner", Geometry::line({{6, 15}, {15, 6}}), false, false},
        {"point on the edge", Geometry::point({0, 5}), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(touches(c.geometry, box), c.touches) << c.what;
        EXPECT_EQ(interiorMeets(c.geometry, box), c.meets) << c.what;
    }
}

TEST(GeometryTable, IndexAgreesWithAScanWhileRowsComeAndGo) {
    std::mt19937 random(7);
    const auto box = [&](double size) { return Extent::around({random() % 1000 * 1.0, random() % 1000 * 1.0}, size); };
    GeometryTable table;
    for (int round = 0; round < 60; ++round) {
        for (int i = 0; i < 100; ++i) table.append(i == 50 ? Geometry() : Geometry::rectangle(box(random() % 20)));
        table.erase(random() % table.size());
        for (const double size : {0.0, 30.0, 600.0}) {
            const Extent area = box(size);
            std::vector<Row> expected;
            for (Row row = 0; row < table.size(); ++row) {
                if (!table[row].isEmpty() && table[row].extent().intersects(area)) expected.push_back(row);
            }
            ASSERT_EQ(table.rowsIn(area), expected);
        }
    }
}

}  // namespace
}  // namespace mappack
