#pragma once

#include "mappack/model/layer_vector.h"

namespace mappack {

/// Writes a vector layer to `path` in the kind that its extension chooses, in place of any layer file there (even the
/// layer's own): a shapefile for ".shp"; a SQLite layer named after the file for ".ttkls", with the database beside it
/// under the same name and ".sqlite"; otherwise the vector format of GDAL that creates files of that extension. The
/// layer's values and coordinate system go with it. What was there stays until the new file is whole, and files that
/// merely share its name are left alone. Throws an `Error` that names the file, also for an extension that no kind
/// can write.
void writeLayerFile(const QString& path, const TGIS_LayerVector& layer, const Progress& progress = {});

}  // namespace mappack
