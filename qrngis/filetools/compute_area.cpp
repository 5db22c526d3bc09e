#include "qrngis/filetools/compute_area.h"

#include <numeric>

#include "mappack/formats/files.h"
#include "mappack/formats/shapefile.h"
#include "mappack/topology/overlay.h"

namespace qrngis {

using namespace mappack;

os::Path areaFileFor(const os::Path& outputFolder, const os::Path& input) {
    return outputFolder / input.filename().replace_extension(".SHP");
}

double computeAreas(const os::Path& outputFolder, const os::Path& input, int epsg, const Progress& progress) {
    const CoordinateSystem system = CoordinateSystem::fromEpsg(epsg);
    TGIS_LayerSHP source(toText(os::companion(input, ".shp")), 0, progress);
    source.setCoordinateSystem(system);
    const std::vector<Uid> shapes = source.find();
    const std::vector<double> areas = areasAsRepaired(source, shapes);

    TGIS_LayerVector output(source.name(), system, ShapeType::Polygon);
    output.importStructure(source);
    const Uid first = output.copyShapes(source, shapes);
    output.setValues(first, output.ensureField({"QRN_AREA", FieldType::Float, 10, 4}), areas);
    writeShapefile(toText(areaFileFor(outputFolder, input)), output, {}, progress);
    return std::accumulate(areas.begin(), areas.end(), 0.0);
}

}  // namespace qrngis
