#pragma once

#include "mappack/model/parallel.h"
#include "platform/os/path.h"

namespace qrngis {

/// The file that `computeAreas` writes.
os::Path areaFileFor(const os::Path& outputFolder, const os::Path& input);

/// Copies a shapefile into `outputFolder` with each shape's area in the field QRN_AREA, and returns the sum in square
/// metres. The coordinates are taken to be in the system `epsg`, whatever the file says. Throws `mappack::Error`.
double computeAreas(const os::Path& outputFolder, const os::Path& input, int epsg,
                    const mappack::Progress& progress = {});

}  // namespace qrngis
