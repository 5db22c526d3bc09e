#include "mappack/formats/project.h"
#include "mappack/formats/shapefile.h"
#include "tests/fuzz/targets/targets.h"
#include "tests/support/folders.h"
#include "tests/support/processes.h"
#include "updater/archive/zip_file.h"

namespace fuzz {
namespace {

using namespace mappack;

void condition(const std::string& input) try {
    static const TGIS_LayerSHP states(test::sample("states.shp").c_str());
    states.find({.condition = QString::fromStdString(input)});
} catch (const std::runtime_error&) {
}

std::vector<std::string> conditionSeeds() {
    return {"POP / 2 % 7 BETWEEN -1 AND 3.5e2 OR NOT name LIKE 'N%_''!' ESCAPE '!'",
            "[GEOID] || \"NAME\" IN ('06', NULL, 1) AND GIS_UID * POP <> 4 AND GIS_SELECTED IS NOT NULL"};
}

void project(const std::string& input) try {
    const test::TemporaryFolder folder;
    test::copySample("capitals", folder.path());
    os::writeFile(folder / "p.gis", input);
    MapDocument map;
    openProject(map, (folder / "p.gis").c_str());
    saveProject(map, (folder / "p.gis").c_str(), map.extent());
} catch (const std::runtime_error&) {
}

std::vector<std::string> projectSeeds() { return {os::readFile(test::sample("qrngis_base.gis"))}; }

constexpr const char* shapefileMembers[] = {".shp", ".shx", ".dbf"};
constexpr std::string_view separator = "-next file-";

/// The input is the members, one after the other.
void shapefile(const std::string& input) try {
    const test::TemporaryFolder folder;
    const os::Path shp = folder / "s.shp";
    size_t start = 0;
    for (const char* extension : shapefileMembers) {
        const size_t end = std::min(input.find(separator, start), input.size());
        os::writeFile(os::companion(shp, extension), input.substr(start, end - start));
        start = std::min(end + separator.size(), input.size());
    }
    const TGIS_LayerSHP layer(shp.c_str());
    layer.areas(layer.find({.extent = layer.extent()}));
    writeShapefile(shp.c_str(), layer);
} catch (const std::runtime_error&) {
}

std::vector<std::string> shapefileSeeds() {
    const std::vector<Point> corners{{0, 0}, {0, 2}, {2, 2}, {0, 0}};
    std::vector<std::string> seeds;
    for (const Geometry& shape : {Geometry::point({1, 2}), Geometry::multiPoint(corners), Geometry::line(corners),
                                  Geometry::polygon(corners)}) {
        TGIS_LayerVector layer("seed");
        for (int type = 0; type < 5; ++type) layer.addField({"F" + QString::number(type), FieldType(type), 8});
        layer.setValue(layer.addShape(shape), 0, "text");
        const test::TemporaryFolder folder;
        writeShapefile((folder / "s.shp").c_str(), layer);
        std::string& seed = seeds.emplace_back();
        for (const char* extension : shapefileMembers)
            seed += os::readFile(os::companion(folder / "s.shp", extension)).append(separator);
    }
    return seeds;
}

void zip(const std::string& input) {
    const test::TemporaryFolder folder;
    os::writeFile(folder / "a.zip", input);
    try {
        updater::UnZipToFolder(folder / "a.zip", folder / "out");
    } catch (const std::runtime_error&) {
    }
    if (os::listFiles(folder.path(), "*").size() != 1) throw std::logic_error("An entry left its folder.");
}

std::vector<std::string> zipSeeds() {
    return {
        test::python("import io, sys\nfrom zipfile import *\nb = io.BytesIO()\nwith ZipFile(b, 'w') as z:\n"
                     "    z.writestr('aa/b', 'text' * 20, ZIP_DEFLATED); z.writestr('cc/d', "
                     "'')\nsys.stdout.buffer.write(b.getvalue())")};
}

}  // namespace

std::vector<Target> fileTargets() {
    return {{"condition", condition, conditionSeeds},
            {"project", project, projectSeeds},
            {"shapefile", shapefile, shapefileSeeds},
            {"zip", zip, zipSeeds}};
}

}  // namespace fuzz
