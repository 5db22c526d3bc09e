#pragma once

#include "mappack/model/layer_pixel.h"

namespace mappack {

class RasterSource;

/// A TIFF, JPEG, BMP or PNG picture, placed by its own georeferencing or by a world file and a ".prj" beside it.
/// One without any has a unit for each pixel and its bottom left corner at (0, 0).
class RasterLayer : public PixelLayer {
public:
    /// Throws an `Error` that names the file.
    explicit RasterLayer(const QString& path);
    ~RasterLayer() override;

    QString className() const override { return "RasterLayer"; }
    Extent extent() const override;
    PixelPatch read(const PixelWindow& window) override;

protected:
    RasterLayer(const QString& path, std::unique_ptr<RasterSource> source);

private:
    std::unique_ptr<RasterSource> source_;
    PixelWindow lastWindow_;
    PixelPatch lastPatch_;
};

/// A picture kept as tiles in a SQLite file, opened through its connection file (".ttkps").
class TGIS_LayerPixelStoreSqlite : public RasterLayer {
public:
    explicit TGIS_LayerPixelStoreSqlite(const QString& connectionFile);

    QString className() const override { return "TGIS_LayerPixelStoreSqlite"; }
};

/// Whether the extension is that of a `RasterLayer`, in any case.
bool isRasterFile(const QString& path);

}  // namespace mappack
