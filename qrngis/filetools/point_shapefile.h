#pragma once

#include "mappack/model/parallel.h"
#include "platform/os/path.h"

namespace qrngis {

struct PointTableRequest {
    os::Path table;
    os::Path output;
    /// Positions among the table's fields, from 1.
    int latitudeColumn = 3;
    int longitudeColumn = 4;
};

/// Writes a shapefile in EPSG 4269 with a point for each row of a dBASE table, and its fields other than memos and the
/// like. All or nothing: it throws a `mappack::Error` that names the first row without a proper coordinate.
void createPointShapefile(const PointTableRequest& request, const mappack::Progress& progress = {});

}  // namespace qrngis
