#pragma once

#include "mappack/model/layer_pixel.h"
#include "mappack/model/layer_vector.h"
#include "mappack/render/frame.h"
#include "mappack/render/label_painter.h"

// The steps of drawing one layer. Each throws `Error` when the layer cannot be read or converted.
namespace mappack {

void drawShapes(const Frame& frame, const TGIS_LayerVector& layer);
void drawSelection(const Frame& frame, const TGIS_LayerVector& layer, const QColor& color);
void drawPixels(const Frame& frame, PixelLayer& layer, bool waitForServers);

/// Whether the layer's style asks for labels in this frame.
bool hasLabels(const Frame& frame, const TGIS_LayerVector& layer);
void keepMarkersClear(const Frame& frame, const TGIS_LayerVector& layer, LabelPainter& painter);
/// Labels the larger shapes first.
void drawLabels(const Frame& frame, const TGIS_LayerVector& layer, LabelPainter& painter);

}  // namespace mappack
