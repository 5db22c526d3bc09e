#include "qrngis/heatmap/heatmap.h"

#include "mappack/model/planar.h"
#include "tests/qrngis/support/tool_test.h"
#include "tests/support/processes.h"

namespace qrngis {
namespace {

using namespace mappack;
using namespace testing;
using HeatmapWindow = test::ToolTest;

TEST(HeatmapGrid, HasAUsableNumberOfCells) {
    const std::pair<Extent, QSize> cases[] = {{{-125, 25, -66.6, 49.5}, {58, 25}},
                                              {{0, 0, 2048.4, 1}, {2048, 1}},
                                              {{0, 0, 0.4, 0.8}, {512, 1024}},
                                              {{0, 0, 6e6, 3e6}, {1024, 512}},
                                              {{0, 0, 1e7, 1}, {1024, 1}}};
    for (const auto& [extent, size] : cases) EXPECT_EQ(gridSizeFor(extent), size) << extent.xmax;
}

TEST(HeatmapGrid, EveryMethodIsHighWhereItShouldBe) {
    const auto area = test::layerOf("area", {}, {{Geometry::rectangle({0, 0, 2e6, 2e6})}}, 3857);
    std::vector<test::Feature> sites{{Geometry::point({14, 14}), {1000}}};
    for (int i = 0; i < 9; ++i) sites.push_back({Geometry::point({3.0 + i % 3, 3.0 + i / 3}), {10 + i}});
    const auto points = test::layerOf("points", {{"V", FieldType::Number}}, sites, 4326);

    for (int method = 0; method <= int(GridMethod::ConcentrationMap); ++method) {
        const auto grid = GenerateGrid(*area, *points, {GridMethod(method), "V"});
        EXPECT_EQ(grid->valueAt({14, 14}) < grid->valueAt({4, 4}), GridMethod(method) == GridMethod::ConcentrationMap);
        EXPECT_EQ(grid->columns(), 18);
        EXPECT_EQ(grid->ramp().middle, (grid->minimum() + grid->maximum()) / 2);
    }
    const auto lone = test::layerOf("lone", {}, {{Geometry::point({1, 1})}});
    EXPECT_THAT([&] { GenerateGrid(*lone, *points, {}); }, FailsWith("covers no area"));
}

TEST_F(HeatmapWindow, ARunReplacesTheLastAndIsCutToTheLand) {
    start();
    map().find("states")->setCaption("States (2017)");
    workspace().settings().options.rampEndColor = "1:2:3";
    openTool("menuItemHeatmap", "TfrmCreateGrid");
    EXPECT_EQ(press("bbtnClearGrid"), "");
    fillIn({{"cmbPolygonLayerName", "States (2017) (states)"}});
    EXPECT_EQ(press("bbtnStart"), "Choose a field of the layer \"states\" to use.");
    fillIn({{"cmbTargetField", "POP"}});
    viewer().fullExtent();
    EXPECT_EQ(press("bbtnStart"), "");
    fillIn({{"radiogrpMethod", "1"}, {"cmbSemivariance", "Spherical"}});
    EXPECT_EQ(press("bbtnStart"), "");

    EXPECT_THAT(layerNames(), ElementsAre("_wb", "land", "counties", "_grid", "states", "capitals", "states_point"));
    EXPECT_EQ(test::valuesOf(*map().findVector("states_point"), "POP"),
              test::valuesOf(*map().findVector("states"), "POP"));
    EXPECT_LT(viewer().visibleExtent().width(), 2 * homeExtent.width());
    const auto& grid = dynamic_cast<const GridLayer&>(*map().find("_grid"));
    EXPECT_EQ(grid.ramp().endColor, QColor(1, 2, 3));
    const Geometry land = grid.cuttingPolygonIn(CoordinateSystem::wgs84()).value();
    EXPECT_EQ(sideOfPolygon(land, {-100, 40}), Side::Inside);
    EXPECT_EQ(sideOfPolygon(land, {-90, 25}), Side::Outside);

    fillIn({{"radiogrpSelectUserLayerType", "1"}, {"cmbPointLayerName", "capitals"}, {"radiogrpMethod", "4"}});
    EXPECT_EQ(test::find<QComboBox>(*tool, "cmbTargetField").itemText(2), "STATE");
    EXPECT_EQ(press("bbtnStart"), "");
    EXPECT_EQ(press("bbtnClearGrid"), "removed.");
    EXPECT_FALSE(map().find("_grid"));

    EXPECT_EQ(os::listFiles(installation.path(), "_wb.*").size(), 2u);
    window.reset();
    EXPECT_THAT(os::listFiles(installation.path(), "_wb.*"), IsEmpty());
}

TEST_F(HeatmapWindow, ReplacesOnlyTheCentroidLayerThatItMade) {
    start();
    const QString path = pathOf("states_point.shp");
    writeShapefile(path, *map().findVector("capitals"));
    auto& own = map().add(std::make_shared<TGIS_LayerSHP>(path));
    ASSERT_EQ(own.name(), "states_point");
    own.addField({"NOTE", FieldType::String, 20});
    openTool("menuItemHeatmap", "TfrmCreateGrid");
    fillIn({{"cmbPolygonLayerName", "states (states)"}, {"cmbTargetField", "POP"}});
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(press("bbtnStart"), "");
        EXPECT_EQ(map().find("states_point"), &own);
        EXPECT_EQ(layerNames().filter("states_point").size(), 2);
        EXPECT_EQ(test::valuesOf(*map().findVector("states_point_2"), "POP"),
                  test::valuesOf(*map().findVector("states"), "POP"));
    }
    map().saveAll();
    EXPECT_THAT(test::outputOf({"ogrinfo", "-ro", "-so", "-al", folder / "states_point.shp"}),
                HasSubstr("NOTE: String (20.0)"));
}

}  // namespace
}  // namespace qrngis
