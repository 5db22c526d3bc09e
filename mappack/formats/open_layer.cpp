#include "mappack/formats/open_layer.h"

#include "mappack/formats/connection_file.h"
#include "mappack/formats/files.h"
#include "mappack/formats/gdal_layer.h"
#include "mappack/formats/raster_layer.h"
#include "mappack/formats/raster_web_layer.h"
#include "mappack/formats/shapefile.h"
#include "mappack/formats/side_files.h"
#include "mappack/formats/sql_layer.h"

namespace mappack {

namespace {

std::shared_ptr<Layer> openConnected(const QString& path, const Progress& progress) {
    const ConnectionFile file(path);
    const QString dialect = file.required("Dialect").toUpper();
    if (dialect == u"FILEGDB") return std::make_shared<TGIS_LayerFGDB>(path, progress);
    if (dialect != u"SQLITE") return std::make_shared<TGIS_LayerSqlAdo>(path, progress);
    if (file.value("Storage").toUpper() == u"PIXELSTORE2") return std::make_shared<TGIS_LayerPixelStoreSqlite>(path);
    return std::make_shared<TGIS_LayerSqlSqlite>(path, progress);
}

std::shared_ptr<Layer> openByKind(const QString& path, const Progress& progress) {
    if (hasExtension(path, {u".shp"})) return std::make_shared<TGIS_LayerSHP>(path, 0, progress);
    if (hasExtension(path, {u".ttkls", u".ttkps"})) return openConnected(path, progress);
    if (hasExtension(path, {u".ttkwp"})) return std::make_shared<WebLayer>(path);
    if (isRasterFile(path)) return std::make_shared<RasterLayer>(path);
    return std::make_shared<TGIS_LayerOGR>(path, progress);
}

}  // namespace

std::shared_ptr<Layer> openLayer(const QString& path, const Progress& progress) {
    std::shared_ptr<Layer> layer = namingFile("open", path, [&] { return openByKind(path, progress); });
    applyStyleFile(*layer, styleFilePath(*layer));
    return layer;
}

}  // namespace mappack
