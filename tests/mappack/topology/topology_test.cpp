#include "mappack/topology/topology.h"

#include "mappack/model/planar.h"

namespace mappack {
namespace {

using testing::ElementsAre;

const Geometry kSquare = Geometry::rectangle({0, 0, 10, 10});
const Geometry kBowTie = Geometry::polygon({{0, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}});

Geometry withHole(Geometry polygon, const Extent& hole) {
    polygon.addPart(Geometry::rectangle(hole).points());
    return polygon;
}

TEST(Topology, IntersectionKeepsTheLowerDimension) {
    const Geometry frame = withHole(Geometry::rectangle({-20, -20, 30, 30}), {4, 4, 6, 6});
    const struct {
        const char* what;
        Geometry a;
        Geometry b;
        ShapeType type;
        double area;
        double length;
    } cases[] = {
        {"overlap", kSquare, Geometry::rectangle({5, 5, 20, 20}), ShapeType::Polygon, 25, 20},
        {"neighbours", kSquare, Geometry::rectangle({10, 0, 20, 10}), ShapeType::Unknown, 0, 0},
        {"around a hole", kSquare, frame, ShapeType::Polygon, 96, 48},
        {"within a hole", Geometry::rectangle({4.5, 4.5, 5, 5}), frame, ShapeType::Unknown, 0, 0},
        {"line", Geometry::line({{-5, 1}, {5, 1}, {5, 20}}), kSquare, ShapeType::Arc, 0, 14},
        {"point inside", Geometry::point({1, 1}), kSquare, ShapeType::Point, 0, 0},
        {"point on the edge", Geometry::point({0, 1}), kSquare, ShapeType::Point, 0, 0},
        {"self-crossing", kBowTie, Geometry::rectangle({-1, -1, 2, 5}), ShapeType::Polygon, 4, 4 + 2 * std::sqrt(8)},
        {"two vertices", Geometry::polygon({{1, 1}, {2, 2}, {1, 1}}), kSquare, ShapeType::Unknown, 0, 0},
        {"one vertex", Geometry::line({{1, 1}}), kSquare, ShapeType::Unknown, 0, 0},
        {"nothing", Geometry(), kSquare, ShapeType::Unknown, 0, 0},
    };
    for (const auto& c : cases) {
        for (const Geometry& result : {intersection(c.a, c.b), intersection(c.b, c.a)}) {
            EXPECT_EQ(result.type(), c.type) << c.what;
            EXPECT_NEAR(planarArea(result), c.area, 1e-9) << c.what;
            EXPECT_NEAR(planarLength(result), c.length, 1e-9) << c.what;
        }
    }
}

TEST(Topology, UnionIsRightWhetherOrNotThePolygonsFormACoverage) {
    const struct {
        const char* what;
        Geometry other;
        double area;
        std::size_t rings;
    } cases[] = {
        {"shared edge", Geometry::rectangle({10, 0, 20, 10}), 200, 1},
        {"edge shared in part", Geometry::rectangle({10, 2, 20, 8}), 160, 1},
        {"overlap", Geometry::rectangle({5, 5, 15, 15}), 175, 1},
        {"inside", Geometry::rectangle({2, 2, 4, 4}), 100, 1},
        {"twice", kSquare, 100, 1},
        {"apart", Geometry::rectangle({20, 0, 21, 1}), 101, 2},
        {"self-crossing", Geometry::polygon({{20, 0}, {24, 4}, {24, 0}, {20, 4}}), 108, 3},
        {"two vertices", Geometry::polygon({{20, 0}, {24, 4}}), 100, 1},
        {"a line", Geometry::line({{20, 0}, {24, 4}}), 100, 1},
    };
    for (const auto& c : cases) {
        const Geometry result = unionOf(std::vector<GeometryView>{kSquare, c.other});
        EXPECT_DOUBLE_EQ(planarArea(result), c.area) << c.what;
        EXPECT_EQ(result.view().partCount(), c.rings) << c.what;
    }
    EXPECT_TRUE(unionOf({}).isEmpty());
    const Geometry a = Geometry::point({1, 1}), b = Geometry::point({2, 2});
    EXPECT_EQ(unionOf(std::vector<GeometryView>{a, b, a}).points().size(), 2u);
}

TEST(Topology, BufferOfAPointIsASquareOrACircle) {
    const Geometry centre = Geometry::point({1, 2});
    EXPECT_THAT(buffer(centre, 1, 0).points(),
                ElementsAre(Point{0, 1}, Point{0, 3}, Point{2, 3}, Point{2, 1}, Point{0, 1}));
    const Geometry circle = buffer(centre, -10, 32);
    EXPECT_EQ(circle.points().size(), 129u);
    EXPECT_NEAR(planarArea(circle), 314.03, 0.01);
    EXPECT_TRUE(buffer(centre, 0, 32).isEmpty());
}

TEST(Topology, CrossingsAndRelations) {
    EXPECT_THAT(crossingPoints(kSquare, Geometry::rectangle({5, 5, 20, 20})), ElementsAre(Point{5, 10}, Point{10, 5}));
    EXPECT_THAT(crossingPoints(kSquare, Geometry::rectangle({1, 1, 2, 2})), ElementsAre());
    EXPECT_TRUE(contains(kSquare, Geometry::line({{0, 0}, {5, 5}})));
    EXPECT_FALSE(contains(kSquare, Geometry::point({0, 5})));
    EXPECT_TRUE(interiorsMeet(kSquare, kBowTie));
    EXPECT_FALSE(interiorsMeet(kSquare, Geometry::rectangle({10, 0, 20, 10})));
}

}  // namespace
}  // namespace mappack
