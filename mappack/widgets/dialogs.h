#pragma once

#include <optional>

#include "mappack/model/layer.h"

class QPrinter;
class QWidget;

// The map pack's modal dialogs. Each is named here with its window title.
namespace mappack {

class TGIS_ViewerWnd;

/// "Layer Properties": caption, colours, outline, marker, transparency and label field. True if it was confirmed.
bool editLayerProperties(Layer& layer, QWidget* parent);

/// "Coordinate System": a search by EPSG code or name that starts at `current`. None if it was cancelled.
std::optional<CoordinateSystem> chooseCoordinateSystem(const CoordinateSystem& current, QWidget* parent);

/// "Print Preview" of what the viewer shows, from which the user can print.
void showPrintPreview(TGIS_ViewerWnd& viewer);

/// Prints the viewer's visible extent as large as the page allows. Throws `Error` if the printer refuses.
void printMap(const TGIS_ViewerWnd& viewer, QPrinter& printer);

}  // namespace mappack
