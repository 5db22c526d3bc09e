#include "mappack/formats/project.h"

#include "mappack/formats/open_layer.h"
#include "tests/mappack/formats/vector_samples.h"
#include "tests/support/faults.h"

namespace mappack {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Project : public testing::Test {
protected:
    Project() {
        os::createFolders(folder / "work/data");
        map.setCoordinateSystem(CoordinateSystem::fromEpsg(3857));
        for (const char* name : {"states", "capitals"})
            map.add(openLayer(toText(test::copySample(name, folder / "work/data"))));
    }

    test::TemporaryFolder folder;
    const QString path = toText(folder / "work/map.gis");
    MapDocument map;
    MapDocument reopened;
};

TEST_F(Project, SurvivesBeingMovedWithItsData) {
    Layer& states = *map.find("states");
    states.setCaption("The states = 州");
    states.setVisible(false);
    states.editStyle([](Style& style) { style.label.field = "NAME"; });
    map.ParseHierarchy({"Base\\Borders=states"}, true);
    map.add(std::make_shared<TGIS_LayerVector>("in memory"));
    const Extent view{-14008032.256, 2442351.456, -7327394.844, 1.0 / 3};
    saveProject(map, path, view);
    std::filesystem::rename(folder / "work", folder / "moved");

    const OpenedProject opened = openProject(reopened, toText(folder / "moved/MAP.GIS"));
    EXPECT_THAT(opened.problems, ElementsAre());
    EXPECT_EQ(opened.visibleExtent, view);
    EXPECT_EQ(reopened.projectPath(), toText(folder / "moved/map.gis"));
    EXPECT_EQ(reopened.coordinateSystem().epsg(), 3857);
    EXPECT_EQ(reopened.hierarchy(), map.hierarchy());
    ASSERT_EQ(reopened.layers().size(), 2u);
    const Layer& bottom = *reopened.layers()[0];
    EXPECT_EQ(bottom.caption(), states.caption());
    EXPECT_EQ(bottom.style(), states.style());
    EXPECT_FALSE(bottom.isVisible());
    EXPECT_EQ(reopened.findVector("capitals")->shapeCount(), 50u);
}

TEST_F(Project, AMissingLayerIsNamedAndTheOthersOpen) {
    saveProject(map, path);
    os::removeFile(folder / "work/data/states.shp");
    const OpenedProject opened = openProject(reopened, path);
    ASSERT_EQ(opened.problems.size(), 1);
    EXPECT_THAT(opened.problems[0].toStdString(), HasSubstr("data/states.shp"));
    EXPECT_EQ(reopened.layers().size(), 1u);
}

TEST_F(Project, ADamagedOneLeavesTheMapAsItIs) {
    saveProject(map, path);
    const std::string whole = os::readFile(toPath(path));
    for (const std::string& bytes :
         {std::string(), std::string("\xFF\0\x01[", 4), whole.substr(0, whole.find("[Layer 2]")),
          std::string("[Project]\nVersion=1\nVisibleExtent=1,2,x,4"), std::string("[Project]\nVersion=2")}) {
        os::writeFile(toPath(path), bytes);
        EXPECT_THAT([&] { openProject(map, path); }, FailsWith("map.gis"));
        EXPECT_EQ(map.layers().size(), 2u);
    }
}

TEST_F(Project, AFailedSaveLeavesTheOldOne) {
    saveProject(map, path);
    const auto before = test::snapshot(folder.path());
    map.remove("states");
    const test::FileFault fullDisk(1, test::FileFault::FromThenOn, test::FileFault::writes);
    EXPECT_THAT([&] { saveProject(map, path); }, FailsWith("map.gis"));
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

TEST_F(Project, ItsStyleHoldsOverTheStyleSideFile) {
    os::writeFile(folder / "work/data/states.ttkstyle", "[Style]\nArea.Color=1:2:3\n");
    os::writeFile(
        toPath(path),
        "[Project]\nVersion=1\n[Layer 1]\nPath=Data\\States.shp\n[Layer 2]\nPath=data/states.shp\nArea.Color=4:5:6\n");
    openProject(reopened, path);
    EXPECT_EQ(reopened.find("states")->style().area.color, QColor(1, 2, 3));
    EXPECT_EQ(reopened.find("states_2")->style().area.color, QColor(4, 5, 6));

    os::writeFile(folder / "work/data/states.ttkstyle", "[Style]\nArea.Color=blueish\n");
    EXPECT_THAT([&] { openLayer(toText(folder / "work/data/states.shp")); }, FailsWith("states.ttkstyle"));
}

}  // namespace
}  // namespace mappack
