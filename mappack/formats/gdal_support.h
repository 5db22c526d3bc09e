#pragma once

#include <gdal.h>
#include <ogr_api.h>

#include <QString>
#include <memory>

// What the readers that go through GDAL share. Not for use outside this folder.
namespace mappack {

struct GdalCloser {
    void operator()(GDALDatasetH dataset) const { GDALClose(dataset); }
};
using GdalDataset = std::unique_ptr<void, GdalCloser>;

/// Registers the drivers, once, and keeps GDAL's messages off the terminal.
void startGdal();

/// GDAL's last message on this thread, or `fallback` if it has none.
QString lastGdalError(const QString& fallback);

/// Opens a file or folder with its vector drivers, or only with those of the null-terminated list. Throws `Error`.
GdalDataset openVectorDataset(const QString& path, const char* const* drivers = nullptr);

struct FeatureDeleter {
    void operator()(OGRFeatureH feature) const { OGR_F_Destroy(feature); }
};
using GdalFeature = std::unique_ptr<void, FeatureDeleter>;

/// Null at the end of the layer. Throws `Error` where the file is damaged.
GdalFeature nextFeature(OGRLayerH layer);

}  // namespace mappack
