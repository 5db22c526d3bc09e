#pragma once

#include "mappack/model/layer.h"
#include "mappack/model/parallel.h"

namespace mappack {

/// Opens a layer file of any kind, vector or pixel, with its style side file if it has one.
/// Throws an `Error` that names the file.
std::shared_ptr<Layer> openLayer(const QString& path, const Progress& progress = {});

}  // namespace mappack
