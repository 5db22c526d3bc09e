#pragma once

#include "qrngis/workspace/workspace.h"

// The layers in memory in which QRNGIS draws its highlights and results. The map owns them.

namespace qrngis {

using mappack::TGIS_LayerVector;

enum class InLegend { Hidden, Shown };

/// The vector layer of that name. When there is none it is added: blue, hatched and in the map's coordinate system.
TGIS_LayerVector& EnsureScratchLayer(Workspace& workspace, const QString& name, InLegend legend = InLegend::Hidden);

/// The same, emptied, and in the coordinate system that the map has now.
TGIS_LayerVector& freshScratchLayer(Workspace& workspace, const QString& name);

/// The vector layer of that name, or else a new drawing layer (sky blue, EPSG 4269) that is not yet in the map.
std::shared_ptr<TGIS_LayerVector> GetOrCreateVectorLayer(const mappack::MapDocument& map, const QString& name,
                                                         mappack::ShapeType type);

/// The layer of GeoSelect's copies: the fields of `source` and "_key", in amber.
TGIS_LayerVector& EnsureGeoSelectPolygonLayer(Workspace& workspace, const TGIS_LayerVector& source,
                                              const QString& name);

// These take `points` in the map's coordinate system, and store them in the layer's.
mappack::Uid AddLineShape(const mappack::MapDocument& map, TGIS_LayerVector& layer,
                          const std::vector<mappack::Point>& points);
mappack::Uid AddPolygonShape(const mappack::MapDocument& map, TGIS_LayerVector& layer,
                             std::vector<mappack::Point> points, bool close);

/// Makes a copy of the shape the only content of the scratch layer, and zooms to it. Throws when there is no such
/// shape.
void HighlightShapeByUid(Workspace& workspace, const QString& scratchName, const TGIS_LayerVector& layer,
                         mappack::Uid uid);
/// The same for the first shape that meets `condition`.
void HighlightShapeByQuery(Workspace& workspace, const QString& scratchName, const TGIS_LayerVector& layer,
                           const QString& condition);
/// The same in the layer "_HiliteElement".
void HighlightElement(Workspace& workspace, const TGIS_LayerVector& layer, mappack::Uid uid);

/// A point is centred at 1:500000; any other shape, which is in the map's system, fills the view with a margin.
void zoomToShape(mappack::TGIS_ViewerWnd& viewer, mappack::GeometryView shape);

/// Deselects every shape, and takes away every highlight, GeoSelect area and measured line.
void ClearHighlights(Workspace& workspace);

/// Brings the layer to the top.
void ResetLayerZOrder(mappack::MapDocument& map, const mappack::Layer& layer);

}  // namespace qrngis
