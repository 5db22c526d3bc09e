#include "qrngis/heatmap/world_boundary.h"

#include <QDir>

#include "mappack/formats/files.h"
#include "mappack/formats/shapefile.h"
#include "mappack/formats/sql_layer.h"
#include "platform/os/replace.h"

namespace qrngis {

using namespace mappack;

namespace {

constexpr const char* layerName = "_wb";

/// Returns the connection file.
os::Path WriteWorldBoundaryFiles(const os::Path& folder) {
    const os::TemporaryFolder unpacked;
    for (const QFileInfo& embedded : QDir(":/worldboundaries").entryInfoList()) {
        QFile file(embedded.filePath());
        file.open(QIODevice::ReadOnly);
        os::writeFile(unpacked / toPath(embedded.fileName()), file.readAll().toStdString());
    }
    const TGIS_LayerSHP land(toText(unpacked / "land.shp"));
    os::replaceFileWith(folder / "_wb.sqlite",
                        [&](const os::Path& staged) { writeSqliteLayer(toText(staged), layerName, land); });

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
