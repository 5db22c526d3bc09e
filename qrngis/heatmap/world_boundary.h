#pragma once

#include "mappack/model/map_document.h"
#include "platform/os/path.h"

namespace qrngis {

/// The map's layer "_wb", whose first shape is the land of the world. When it is missing it is added, undrawn and at
/// the bottom, from the files "_wb.sqlite" and "_wb.ttkls", which are written anew into `programFolder`.
const mappack::TGIS_LayerVector& ensureWorldBoundary(mappack::MapDocument& map, const os::Path& programFolder);

}  // namespace qrngis
