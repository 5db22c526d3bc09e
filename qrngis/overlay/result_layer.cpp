#include "qrngis/overlay/result_layer.h"

#include "mappack/formats/layer_file.h"
#include "mappack/formats/open_layer.h"
#include "mappack/model/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {

using namespace mappack;

namespace {

/// The layer of the written file; null, after a message, when it could not be written.
std::shared_ptr<TGIS_LayerVector> savedCopy(Workspace& workspace, const TGIS_LayerVector& result, const QString& path) {
    try {
        const BusyScope busy(workspace, "Saving...");
        writeLayerFile(path, result, busy.progress());
        auto saved = std::dynamic_pointer_cast<TGIS_LayerVector>(openLayer(path, busy.progress()));
        if (!saved) throw Error("It holds no shapes.");
        return saved;
    } catch (const Error& error) {
        ui::ShowMessage(path + " - Saving failed!\r\r" + error.what());
        return nullptr;
    }
}

}  // namespace

std::optional<QString> chooseResultFile(const QString& current) {
    const auto path = ui::chooseFileToSave({.title = "set save filename",
                                            .filter = "shape file (*.shp)|*.shp|all (*.*)|*.*",
                                            .defaultExtension = "shp",
                                            .start = ui::toPath(current),
                                            .name = "SaveDialogOutFname"});
    return path ? std::optional(ui::toText(*path)) : std::nullopt;
}

void deliverResult(Workspace& workspace, std::shared_ptr<TGIS_LayerVector> result, const std::optional<QString>& path,
                   const Layer* above) {
    MapDocument& map = workspace.map();
    const Layer* earlier = map.find(result->name());
    const auto saved = path ? savedCopy(workspace, *result, *path) : nullptr;
    if (saved) result = saved;
    if (result->shapeCount() == 0) ui::ShowMessage(result->name() + " - Empty output generated");

    int layersAbove = above ? map.zOrder(*above) : 0;
    for (const auto& layer : std::vector(map.layers())) {
        const bool overwritten = saved && os::sameFile(ui::toPath(layer->path()), ui::toPath(saved->path()));
        if (layer.get() != earlier && !overwritten) continue;
        if (map.zOrder(*layer) < layersAbove) --layersAbove;
        map.remove(layer->name());
    }
    map.setZOrder(map.add(result), layersAbove);
}

}  // namespace qrngis
