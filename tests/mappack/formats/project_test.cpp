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

/// A project whose middle layer is missing, and the Path of each layer section that saving it writes.
class MissingLayer : public Project {
protected:
    MissingLayer() { os::writeFile(toPath(path), kText); }

    static std::vector<std::string> savedPaths(const QString& project) {
        const os::IniFile ini = os::IniFile::parse(os::readFile(toPath(project)));
        std::vector<std::string> paths;
        for (int layer = 1; layer <= ini.getInt("Project", "Layers", 0); ++layer)
            paths.push_back(ini.get("Layer " + std::to_string(layer), "Path"));
        return paths;
    }

    static constexpr const char* kText =
        "[Project]\nVersion=1\nLayers=3\n"
        "[Layer 1]\nPath=data/capitals.shp\n"
        "[Layer 2]\nPath=Gone\\Counties.shp\nName=counties\nCaption=Counties = 郡\nVisible=0\nArea.Color=216:200:160\n"
        "Label.Field=NAME\nVisible=1\n"
        "[Layer 3]\nPath=data/states.shp\n";
};

TEST_F(MissingLayer, IsReportedByTheNameItWouldHaveHad) {
    os::writeFile(folder / "work/data/states.shp", "no shapes");
    const QStringList problems = openProject(reopened, path).problems;
    ASSERT_EQ(problems.size(), 2);
    EXPECT_THAT(problems[0].toStdString(), testing::StartsWith("The layer \"counties\" is left out. "));
    EXPECT_THAT(problems[1].toStdString(), testing::StartsWith("The layer \"states\" is left out. "));
}

TEST_F(MissingLayer, KeepsItsSectionThroughSavesUntilItIsBack) {
    const auto keptSection = [](const QString& project) {
        return os::IniFile::parse(os::readFile(toPath(project))).entries("Layer 2");
    };
    auto meant = keptSection(path);
    meant.pop_back();  // the repeated key, which the reader passes over
    ASSERT_EQ(openProject(reopened, path).problems.size(), 1);
    saveProject(reopened, path);
    EXPECT_EQ(keptSection(path), meant);
    EXPECT_THAT(savedPaths(path), ElementsAre("data/capitals.shp", "Gone\\Counties.shp", "data/states.shp"));

    const QString copy = toText(folder / "work/copy/map.gis");
    os::createFolders(folder / "work/copy");
    saveProject(reopened, copy);
    saveProject(reopened, copy);
    meant[0].second = "../Gone/Counties.shp";
    EXPECT_EQ(keptSection(copy), meant);

    os::createFolders(folder / "work/Gone");
    test::copySample("counties", folder / "work/Gone");
    const OpenedProject opened = openProject(map, copy);
    EXPECT_THAT(opened.problems, ElementsAre());
    ASSERT_EQ(map.layers().size(), 3u);
    const Layer& counties = *map.layers()[1];
    EXPECT_EQ(counties.name(), "counties");
    EXPECT_EQ(counties.caption(), "Counties = 郡");
    EXPECT_FALSE(counties.isVisible());
    EXPECT_EQ(counties.style().area.color, QColor(216, 200, 160));
    EXPECT_EQ(counties.style().label.field, "NAME");
}

TEST_F(MissingLayer, KeepsItsPlaceUnlessReplacedOrClosed) {
    const auto addCounties = [&](MapDocument& into, const os::Path& where) {
        os::createFolders(where);
        into.add(openLayer(toText(test::copySample("counties", where))));
    };
    const struct {
        const char* change;
        std::function<void(MapDocument&)> make;
        std::vector<std::string> paths;
    } cases[] = {
        {"a layer moved",
         [](MapDocument& m) { m.setZOrder(*m.find("capitals"), 0); },
         {"data/states.shp", "data/capitals.shp", "Gone\\Counties.shp"}},
        {"the layer beneath removed",
         [](MapDocument& m) { m.remove("capitals"); },
         {"Gone\\Counties.shp", "data/states.shp"}},
        {"a working layer added",
         [](MapDocument& m) { m.add(std::make_shared<TGIS_LayerVector>("counties")); },
         {"data/capitals.shp", "Gone\\Counties.shp", "data/states.shp"}},
        {"another of that name added",
         [&](MapDocument& m) { addCounties(m, folder / "work/other"); },
         {"data/capitals.shp", "data/states.shp", "other/counties.shp"}},
        {"the map closed", [](MapDocument& m) { m.close(); }, {}},
        {"its file added once back",
         [&](MapDocument& m) { addCounties(m, folder / "work/Gone"); },
         {"data/capitals.shp", "data/states.shp", "Gone/counties.shp"}},
    };
    for (const auto& [change, make, paths] : cases) {
        SCOPED_TRACE(change);
        os::writeFile(toPath(path), kText);
        MapDocument opened;
        openProject(opened, path);
        make(opened);
        saveProject(opened, path);
        EXPECT_EQ(savedPaths(path), paths);
    }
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
