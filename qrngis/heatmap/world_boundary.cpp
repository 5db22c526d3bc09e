#include "qrngis/heatmap/world_boundary.h"

#include <QFile>

#include "mappack/formats/files.h"
#include "mappack/formats/sql_layer.h"
#include "mappack/model/error.h"
#include "platform/os/replace.h"

namespace qrngis {

using namespace mappack;

namespace {

constexpr const char* layerName = "_wb";

/// Returns the connection file.
os::Path WriteWorldBoundaryFiles(const os::Path& folder) {
    QFile embedded(":/worldboundaries_sqlite");
    if (!embedded.open(QIODevice::ReadOnly)) throw Error("The program lacks its world boundary. Install it again.");
    os::replaceFile(folder / "_wb.sqlite", embedded.readAll().toStdString());

    const os::Path connectionFile = folder / "_wb.ttkls";
    os::replaceFile(connectionFile,
                    "[TatukGIS Layer]\r\n\r\nDialect=SQLITE\r\nENGINEOPTIONS=16\r\nLayer=_wb\r\nSqlite=_wb.sqlite\r\n"
                    "Storage=Native\r\n");
    return connectionFile;
}

}  // namespace

const TGIS_LayerVector& ensureWorldBoundary(MapDocument& map, const os::Path& programFolder) {
    if (const TGIS_LayerVector* present = map.findVector(layerName)) return *present;
    const auto layer = std::make_shared<TGIS_LayerSqlSqlite>(toText(WriteWorldBoundaryFiles(programFolder)));
    layer->setHiddenFromLegend(true);
    layer->setVisible(false);
    map.setZOrder(map.add(layer), std::numeric_limits<int>::max());
    return *layer;
}

}  // namespace qrngis
