#pragma once

#include "mappack/model/map_document.h"

class QComboBox;

namespace qrngis {

/// Lists the vector layers whose names don't begin with "_", each as its caption and its name in parentheses.
void FillLayerCombo(QComboBox& combo, const mappack::MapDocument& map);
/// The layer behind the current entry of a box that FillLayerCombo filled; null when it has left the map.
mappack::TGIS_LayerVector* chosenLayer(const QComboBox& combo, const mappack::MapDocument& map);

// With no layer these leave the box as it is.
void FillFieldNameCombo(QComboBox& combo, const mappack::TGIS_LayerVector* layer);
void FillNewFieldNameCombo(QComboBox& combo, const mappack::TGIS_LayerVector* layer);

}  // namespace qrngis
