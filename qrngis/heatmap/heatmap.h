#pragma once

#include "mappack/interpolation/interpolation.h"
#include "mappack/model/map_document.h"

namespace qrngis {

inline constexpr const char* gridLayerName = "_grid";

enum class GridMethod { IDW, Kriging, Splines, HeatMap, ConcentrationMap };

struct GridRequest {
    GridMethod method = GridMethod::IDW;
    /// Of no use to `ConcentrationMap`.
    QString field = {};
    /// Only for `Kriging`.
    mappack::Semivariance semivariance = mappack::Semivariance::PowerLaw;
    /// Only its three colours count.
    mappack::ColorRamp colors = {};
};

/// A cell for each unit of the extent; where that gives none or too many, 1024 along the longer side.
QSize gridSizeFor(const mappack::Extent& extent);

/// Throws `mappack::Error` when the method needs a field, and the request names none of `layer`.
void checkField(const mappack::TGIS_LayerVector& layer, const GridRequest& request);

/// Puts a layer of the polygons' centroids, with their values, into the map, named after them with "_point", in place
/// of the one that an earlier run made of them. Any other layer of that name is the user's and stays: the new one then
/// gets a free name.
mappack::TGIS_LayerVector& CentroidsToPointLayer(mappack::MapDocument& map, const mappack::TGIS_LayerVector& polygons,
                                                 const QString& labelField, const mappack::Progress& progress = {});

/// A coloured grid of the values at `points`, in their coordinate system, over the extent of `area`.
/// Throws `mappack::Error` when there is no extent or no value.
std::shared_ptr<mappack::GridLayer> GenerateGrid(const mappack::TGIS_LayerVector& area,
                                                 const mappack::TGIS_LayerVector& points, const GridRequest& request,
                                                 const mappack::Progress& progress = {});

}  // namespace qrngis
