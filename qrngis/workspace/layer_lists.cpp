#include "qrngis/workspace/layer_lists.h"

#include <QComboBox>

namespace qrngis {

using namespace mappack;

namespace {

void fillWithFields(QComboBox& combo, const TGIS_LayerVector* layer, QString Field::*name) {
    if (!layer) return;
    combo.clear();
    for (const Field& field : layer->fields()) combo.addItem(field.*name);
}

}  // namespace

void FillLayerCombo(QComboBox& combo, const MapDocument& map) {
    combo.clear();
    for (const TGIS_LayerVector* layer : map.vectorLayers())
        if (!layer->name().startsWith('_')) combo.addItem(layer->caption() + " (" + layer->name() + ")", layer->name());
}

TGIS_LayerVector* chosenLayer(const QComboBox& combo, const MapDocument& map) {
    return map.findVector(combo.currentData().toString());
}

void FillFieldNameCombo(QComboBox& combo, const TGIS_LayerVector* layer) { fillWithFields(combo, layer, &Field::name); }
void FillNewFieldNameCombo(QComboBox& combo, const TGIS_LayerVector* layer) {
    fillWithFields(combo, layer, &Field::newName);
}

}  // namespace qrngis
