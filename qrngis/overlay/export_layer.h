#pragma once

#include "mappack/model/layer_vector.h"

namespace qrngis {

/// A rectangle, and the coordinate system in which it is one.
struct ExportFrame {
    mappack::Extent extent;
    mappack::CoordinateSystem system;
};

struct ExportRequest {
    QString path;
    /// Of the new file.
    mappack::CoordinateSystem system;
    /// Only the shapes that touch it; they are not cut.
    std::optional<ExportFrame> frame = {};
    /// `Unknown` takes every kind.
    mappack::ShapeType type = mappack::ShapeType::Unknown;
    QString query = {};
};

/// Writes the shapes asked for as a shapefile, all or nothing. Throws `mappack::Error`, also when asked to convert them
/// from a layer that has no coordinate system.
void exportLayer(const mappack::TGIS_LayerVector& source, const ExportRequest& request,
                 const mappack::Progress& progress = {});

}  // namespace qrngis
