#pragma once

#include "mappack/formats/shp_file.h"
#include "mappack/model/coordinate_system.h"

namespace mappack {

/// What to write as a ".shp" and its ".shx".
struct ShpContent {
    const GeometryTable& geometries;
    std::span<const Row> rows;
    CoordinateTransform transform;
    /// The type of the file if no row has a geometry.
    ShapeType emptyType = ShapeType::Unknown;
    /// The first `originalRows` rows of the table are copied from this file, heights and measures included. Their
    /// points are converted by `transform`, and their heights and measures are kept as they are.
    const ShpFile* original = nullptr;
    std::size_t originalRows = 0;
    /// Those of the other rows, which make a file of a type that has them unless `original` sets the type.
    const HeightsAndMeasures* heights = nullptr;
};

/// Rings are closed, and turned as the format wants them. Throws `Error` for what it cannot hold.
void writeShp(const os::Path& shpPath, const os::Path& shxPath, const ShpContent& content, const Progress& progress);

}  // namespace mappack
