#include "mappack/formats/gdal_support.h"

#include <mutex>

#include "mappack/formats/files.h"

namespace mappack {

void startGdal() {
    static std::once_flag once;
    std::call_once(once, [] {
        CPLSetErrorHandler(CPLQuietErrorHandler);
        GDALAllRegister();
    });
}

QString lastGdalError(const QString& fallback) {
    const QString message = QString(CPLGetLastErrorMsg()).trimmed();
    return message.isEmpty() ? fallback : message;
}

GdalDataset openVectorDataset(const QString& path, const char* const* drivers) {
    const os::Path existing = existingPath(path);
    startGdal();
    CPLErrorReset();
    GdalDataset dataset(GDALOpenEx(existing.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
    if (!dataset) throw Error(lastGdalError("It is in no known format."));
    return dataset;
}

GdalFeature nextFeature(OGRLayerH layer) {
    CPLErrorReset();
    GdalFeature feature(OGR_L_GetNextFeature(layer));
    if (CPLGetLastErrorType() >= CE_Failure) throw Error(lastGdalError("It is damaged."));
    return feature;
}

}  // namespace mappack
