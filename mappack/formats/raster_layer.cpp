#include "mappack/formats/raster_layer.h"

#include "mappack/formats/connection_file.h"
#include "mappack/formats/files.h"
#include "mappack/formats/raster_source.h"

namespace mappack {
namespace {

std::unique_ptr<RasterSource> openPicture(const QString& path) {
    return namingFile("open", path, [&] {
        auto source = std::make_unique<RasterSource>(
            RasterSource::Request{toText(existingPath(path)), {"GTiff", "JPEG", "BMP", "PNG"}});
        source->checkComplete();
        return source;
    });
}

std::unique_ptr<RasterSource> openPixelStore(const QString& path) {
    return namingFile("open", path, [&] {
        const ConnectionFile file(path);
        const QString database = file.requiredPath("Sqlite");
        const QString table = file.value("Layer");
        const QString address = table.isEmpty() ? database : QString("GPKG:%1:%2").arg(database, table);
        return std::make_unique<RasterSource>(RasterSource::Request{address, {"GPKG"}});
    });
}

CoordinateSystem systemBeside(const QString& path) {
    const std::optional<os::Path> file = os::findFile(os::companion(toPath(path), ".prj"));
    if (!file) return {};
    return namingFile("read", toText(*file), [&] { return CoordinateSystem::fromWkt(readTextFile(*file)); });
}

}  // namespace

RasterLayer::RasterLayer(const QString& path) : RasterLayer(path, openPicture(path)) {
    if (!coordinateSystem().isKnown()) setCoordinateSystem(systemBeside(path));
}

RasterLayer::RasterLayer(const QString& path, std::unique_ptr<RasterSource> source) : source_(std::move(source)) {
    setPath(path);
    setCoordinateSystem(source_->coordinateSystem());
}

RasterLayer::~RasterLayer() = default;

Extent RasterLayer::extent() const { return source_->extent(); }

PixelPatch RasterLayer::read(const PixelWindow& window) {
    if (window != lastWindow_) {
        lastPatch_ = namingFile("read", path(), [&] { return source_->read(window); });
        lastWindow_ = window;
    }
    return lastPatch_;
}

TGIS_LayerPixelStoreSqlite::TGIS_LayerPixelStoreSqlite(const QString& connectionFile)
    : RasterLayer(connectionFile, openPixelStore(connectionFile)) {}

bool isRasterFile(const QString& path) {
    return hasExtension(path, {u".tif", u".tiff", u".jpg", u".jpeg", u".bmp", u".png"});
}

}  // namespace mappack
