#include "qrngis/query/map_tip.h"

namespace qrngis {
namespace {

QString mapTipText(const Workspace& workspace, QPoint position) {
    const mappack::TGIS_LayerVector* layer = workspace.currentVectorLayer();
    const QString& name = workspace.environment().CURR_FIELDMAPTIP;
    const int field = layer && workspace.settings().options.displayMapTip ? layer->findField(name) : -1;
    if (field < 0) return {};
    const auto uid = layer->locate(workspace.viewer().screenToMap(position), workspace.clickTolerance(),
                                   workspace.map().coordinateSystem());
    if (!uid) return {};
    const mappack::Value value = layer->value(*uid, field);
    return name + "[ " + (value.isNull() && layer->fields()[field].isNumeric() ? "0" : value.toText()) + " ]";
}

}  // namespace

void ShowMapTip(Workspace& workspace, QPoint position) {
    workspace.viewer().showHint(mapTipText(workspace, position), position + QPoint(20, -20));
}

}  // namespace qrngis
