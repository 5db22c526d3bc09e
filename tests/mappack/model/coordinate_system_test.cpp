#include "mappack/model/coordinate_system.h"

#include "mappack/model/error.h"
#include "mappack/model/parallel.h"

namespace mappack {
namespace {

CoordinateSystem epsg(int code) { return CoordinateSystem::fromEpsg(code); }

TEST(CoordinateSystem, IsRecognisedFromItsOwnTexts) {
    for (const int code : {4326, 4269, 3857, 26911, 2229, 5070, 6677}) {
        EXPECT_EQ(CoordinateSystem::fromWkt(epsg(code).wkt()).epsg(), code);
        EXPECT_EQ(CoordinateSystem::fromWkt(epsg(code).esriWkt()).epsg(), code);
    }
    EXPECT_EQ(epsg(3785), epsg(3857));
    EXPECT_EQ(epsg(3785).epsg(), 3785);
    EXPECT_NE(epsg(4269), epsg(4326));
    EXPECT_FALSE(epsg(0).isKnown());
    EXPECT_THROW(epsg(1), Error);
    EXPECT_THROW(CoordinateSystem::fromWkt("PROJCS[nonsense"), Error);
    EXPECT_EQ(std::ranges::count(knownCoordinateSystems(), 3785, &CoordinateSystemEntry::epsg), 1);
}

TEST(CoordinateSystem, OneWithoutACodeStillConverts) {
    const auto custom =
        CoordinateSystem::fromWkt(epsg(32611).esriWkt().replace("-117.0", "-116.0").replace("UTM_Zone_11N", "Own"));
    EXPECT_EQ(custom.epsg(), 0);
    EXPECT_NEAR(custom.fromWgs84({-116, 34}).x, 500000, 1e-6);
    EXPECT_EQ(CoordinateSystem::fromWkt(custom.wkt()).fromWgs84({-115, 34}), custom.fromWgs84({-115, 34}));
}

TEST(CoordinateTransform, GivesKnownPositionsFromEveryThread) {
    const struct {
        int code;
        Point lonLat;
        Point expected;
    } cases[] = {
        {3857, {-100.333333333333, 24.381786944444}, {-11169055.58, 2800000.00}},
        {3785, {180, 90}, {20037508.34, 20037508.34}},
        {32631, {0, 0}, {166021.44, 0}},
    };
    for (const auto& c : cases) {
        parallelFor(32, 1, [&](std::size_t, std::size_t) {
            const Point point = epsg(c.code).fromWgs84(c.lonLat);
            EXPECT_NEAR(point.x, c.expected.x, 0.01) << c.code;
            EXPECT_NEAR(point.y, c.expected.y, 0.01) << c.code;
            EXPECT_NEAR(epsg(c.code).toWgs84(point).x, c.lonLat.x, 1e-9) << c.code;
        });
    }
    EXPECT_TRUE(CoordinateTransform(epsg(4326), epsg(32631))(Geometry::point({0, 95})).isEmpty());
}

TEST(GroundMeasures, MatchKnownGeodesicValues) {
    EXPECT_NEAR(epsg(4326).length(Geometry::line({{0, 0}, {0, 90}})), 10001965.729, 0.001);
    EXPECT_NEAR(epsg(4326).length(Geometry::line({{0, 0}, {1, 0}})), 111319.491, 0.001);
    EXPECT_NEAR(epsg(4326).area(Geometry::polygon({{0, 0}, {90, 0}, {0, 90}})), 510065621724088.4 / 8, 10);
    EXPECT_NEAR(epsg(4326).area(Geometry::rectangle({0, 0, 1, 1})), 12308778361.469, 0.1);

    constexpr double kSurveyFoot = 1200.0 / 3937;
    EXPECT_NEAR(epsg(2229).area(Geometry::rectangle({0, 0, 100, 100})), 1e4 * kSurveyFoot * kSurveyFoot, 1e-6);
    EXPECT_EQ(CoordinateSystem().length(Geometry::line({{0, 0}, {3, 4}})), 5);
}

TEST(GroundMeasures, SmallPolygonsAgreeWithTheExactMethodAndWithMercator) {
    for (const double latitude : {-60.0, 0.0, 35.0, 75.0}) {
        const std::vector<Point> ring{{10, latitude}, {10.2, latitude + 0.15}, {10.3, latitude - 0.1}};
        const double area = epsg(4326).area(Geometry::polygon(ring));

        // A longitude written a turn further is the same place, but makes an edge look long.
        std::vector<Point> turned = ring;
        turned[1].x += 360;
        EXPECT_NEAR(area / epsg(4326).area(Geometry::polygon(turned)), 1, 5e-6) << latitude;
        const Geometry mercator = CoordinateTransform(epsg(4326), epsg(3857))(Geometry::polygon(ring));
        EXPECT_NEAR(epsg(3857).area(mercator) / area, 1, 1e-9) << latitude;
    }
}

}  // namespace
}  // namespace mappack
