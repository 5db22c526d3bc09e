#include "qrngis/geoselect/totals.h"

#include "qrngis/geoselect/selection.h"
#include "qrngis/geoselect/site_analysis.h"
#include "tests/support/qt/windows.h"

namespace {

using namespace mappack;
using namespace qrngis;
using testing::ElementsAre;

const CoordinateSystem mercator = CoordinateSystem::fromEpsg(3857);

TEST(Selection, TheSquareReachesItsCornersButNothingThatOnlyTouchesIt) {
    TGIS_LayerVector layer("cells", mercator);
    const double half = radiusInMapUnits(mercator, {0, 0}, 1);
    EXPECT_NEAR(half, 1000, 0.01);
    layer.addShape(Geometry::rectangle({920, 920, 1200, 1200}));
    layer.addShape(Geometry::rectangle({-50, 1100, 50, 1200}));
    layer.addShape(Geometry::rectangle({half, -50, 1200, 50}));
    layer.addShape(Geometry::point({0, 0}));

    SelectedKeys keys;
    EXPECT_THAT(keys.select(layer, circleAround({0, 0}, half - 1), mercator), ElementsAre(4));
    EXPECT_THAT(keys.select(layer, squareAround({0, 0}, half), mercator), ElementsAre(1));
    EXPECT_THAT(SelectedKeys().select(layer, squareAround({0, 0}, 0), mercator), ElementsAre());
}

TEST(Totals, FollowTheFieldsTypeAndCountEachKeyOnce) {
    TGIS_LayerVector layer("cells", mercator);
    for (const Field& field : {Field("geoid", FieldType::String), Field("UID", FieldType::Number),
                               Field("BIG", FieldType::Number), Field("RATE", FieldType::Float)})
        layer.addField(field);
    for (const char* key : {"a", "b", "a", "c"}) {
        const Uid uid = layer.addShape(Geometry::point({0, 0}));
        layer.setValue(uid, "geoid", key);
        layer.setValue(uid, "UID", uid);
        layer.setValue(uid, "BIG", 9'007'199'254'740'993);
        if (uid < 4) layer.setValue(uid, "RATE", 0.1 * double(uid));
    }

    const SiteList list = readSites({"", ",1,2,3", "x,0,0,1", "far,10,10,1"}, "km");
    EXPECT_THAT(analyseSites(layer, mercator, list.sites, {.fields = {0, 1, 2, 3}}),
                ElementsAre("x,0,0,1,--,0,27021597764222979,0.3", "far,10,10,1,,,,"));
    EXPECT_EQ(LayerAreaText(layer, AreaUnit::SquareKilometres), "");
}

TEST(Sites, APlaceThatIsNoneStopsTheReading) {
    for (const char* line : {"1,abc,2,3", "1,2", "1,90.1,2,3", "1,2,-180.1,3", "1,nan,2,3"})
        EXPECT_EQ(readSites({"0,-90,180,1", "", line}, "mi").badLine, 2) << line;
}

}  // namespace
