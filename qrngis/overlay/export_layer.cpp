#include "qrngis/overlay/export_layer.h"

#include "mappack/formats/shapefile.h"
#include "mappack/model/error.h"
#include "mappack/model/planar.h"

namespace qrngis {

using namespace mappack;

void exportLayer(const TGIS_LayerVector& source, const ExportRequest& request, const Progress& progress) {
    // Their coordinates would stay as they are, and the file would say that they are in the other system.
    if (!source.coordinateSystem().isKnown() && request.system.isKnown())
        throw Error("The layer \"" + source.name() +
                    "\" has no coordinate system, so its shapes can't be converted to another. Leave CS empty to "
                    "export them as they are.");
    std::vector<Uid> uids = source.find({.condition = request.query, .type = request.type}, progress);
    if (request.frame) {
        const Extent& frame = request.frame->extent;
        const auto shapes = source.geometries(request.frame->system);
        std::erase_if(uids, [&](Uid uid) {
            const Row row = source.rowOf(uid);
            return !frame.intersects(shapes->extent(row)) || !touches((*shapes)[row], frame);
        });
    }
    writeShapefile(request.path, source, {.uids = std::move(uids), .system = request.system, .emptyType = request.type},
                   progress);
}

}  // namespace qrngis
