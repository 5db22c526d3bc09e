#include "mappack/topology/validity.h"

#include <cmath>
#include <random>

#include "mappack/topology/topology.h"

namespace mappack {
namespace {

const CoordinateSystem kLongLat = CoordinateSystem::fromEpsg(4269);
const Geometry kBowTie = Geometry::polygon({{0, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}});

Geometry polygonOf(std::initializer_list<std::vector<Point>> rings) {
    Geometry polygon(ShapeType::Polygon);
    for (const std::vector<Point>& ring : rings) polygon.addPart(ring);
    return polygon;
}

std::vector<Point> square(double x, double y, double side) {
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

TEST(Validity, OnlyAPlainlySimpleShapeSkipsGeosAndEitherWayTheAreaIsTheRepairedOne) {
    const double nan = std::nan("");
    const struct {
        const char* what;
        Geometry polygon;
        bool plain;
        bool valid;
    } cases[] = {
        {"square", polygonOf({square(-100, 40, 1)}), true, true},
        {"open ring", polygonOf({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}), true, true},
        {"tiny triangle", polygonOf({{{-100, 40}, {-100 + 1e-12, 40}, {-100, 40 + 1e-12}}}), true, true},
        {"concave", polygonOf({{{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}}), true, true},
        {"clockwise", polygonOf({{{0, 0}, {0, 4}, {4, 4}, {2, 1}, {4, 0}}}), true, true},
        {"around a gap", polygonOf({{{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 5}, {5, 5}, {5, 1}, {0, 1}}}), true, true},
        {"parts apart", polygonOf({square(0, 0, 1), square(2, 0, 1)}), true, true},
        {"bowtie", kBowTie, false, false},
        {"touches itself at a vertex", polygonOf({{{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}}), false, false},
        {"vertex on an edge", polygonOf({{{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}}), false, false},
        {"spike", polygonOf({{{0, 0}, {4, 0}, {4, 4}, {6, 6}, {4, 4}, {0, 4}}}), false, false},
        {"edge back over itself", polygonOf({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 1}, {0, 3}}}), false, false},
        {"edges along one line", polygonOf({{{0, 0}, {4, 0}, {4, 3}, {3, 0}, {1, 0}, {2, 3}}}), false, false},
        {"repeated vertex", polygonOf({{{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}}}), false, true},
        {"straight through a vertex", polygonOf({{{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}}), true, true},
        {"all in a line", polygonOf({{{0, 0}, {1, 1}, {2, 2}}}), false, false},
        {"two vertices", polygonOf({{{0, 0}, {1, 1}, {0, 0}}}), false, true},
        {"hole", polygonOf({square(0, 0, 10), square(2, 2, 2)}), false, true},
        {"hole across its shell", polygonOf({square(0, 0, 10), square(8, 2, 4)}), false, false},
        {"parts overlapping", polygonOf({square(0, 0, 4), square(2, 2, 4)}), false, false},
        {"parts touching at a corner", polygonOf({square(0, 0, 1), square(1, 1, 1)}), false, true},
        {"not a number", polygonOf({{{0, 0}, {4, 0}, {nan, 4}, {0, 4}}}), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPlainlyValid(c.polygon), c.plain) << c.what;
        EXPECT_EQ(isValidForGeos(c.polygon), c.valid) << c.what;
        const double area = areaAsRepaired(c.polygon, kLongLat);
        EXPECT_TRUE(area == areaAsGeosRepairs(c.polygon, kLongLat) || std::isnan(area)) << c.what;
    }
    EXPECT_NEAR(areaAsRepaired(kBowTie, CoordinateSystem::fromEpsg(32615)), 8, 1e-9);
}

/// Rings on a small grid meet, touch and overlap often; nudging a coordinate by a unit in the last place leaves turns
/// that only exact arithmetic can tell.
TEST(Validity, APlainlyValidRingIsOneThatGeosFindsValid) {
    std::mt19937 random(7);
    const auto coordinate = [&] {
        const double onGrid = std::uniform_int_distribution(0, 5)(random) * 0.1 - 100;
        const int nudge = std::uniform_int_distribution(-3, 3)(random);
        return std::abs(nudge) == 1 ? std::nextafter(onGrid, nudge * 1e9) : onGrid;
    };
    int plain = 0, validOnlyForGeos = 0, invalid = 0;
    for (int round = 0; round < 5000; ++round) {
        Geometry polygon(ShapeType::Polygon);
        for (int ring = 0, rings = round % 5 == 0 ? 2 : 1; ring < rings; ++ring) {
            std::vector<Point> vertices(std::uniform_int_distribution(3, 7)(random));
            for (Point& vertex : vertices) vertex = {coordinate(), coordinate() + 140};
            polygon.addPart(vertices);
        }
        const bool valid = isValidForGeos(polygon);
        if (isPlainlyValid(polygon)) {
            ASSERT_TRUE(valid) << testing::PrintToString(polygon.points());
            // Other shapes take the same road either way; GEOS's repair leaks on some of these.
            ASSERT_EQ(areaAsRepaired(polygon, kLongLat), areaAsGeosRepairs(polygon, kLongLat));
            ++plain;
        } else {
            ++(valid ? validOnlyForGeos : invalid);
        }
    }
    EXPECT_GT(plain, 500);
    EXPECT_GT(validOnlyForGeos, 25);
    EXPECT_GT(invalid, 1000);
}

}  // namespace
}  // namespace mappack
