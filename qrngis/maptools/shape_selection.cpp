#include "qrngis/maptools/shape_selection.h"

#include "platform/ui/dialogs.h"
#include "qrngis/workspace/scratch_layers.h"
#include "qrngis/workspace/yes_no_dialog.h"

namespace qrngis {

using namespace mappack;

void SelectShapeAtClick(Workspace& workspace, Qt::MouseButton button, QPoint position, bool shapeEditorShowing) {
    const TGIS_ViewerWnd& viewer = workspace.viewer();
    T_environment& environment = workspace.environment();
    if (button != Qt::LeftButton || environment.CURRENT_mode != MapToolMode::SINGLE_SELECT ||
        viewer.mode() != TGIS_ViewerMode::Select || viewer.isEmpty() || viewer.isPainting())
        return;
    if (!workspace.currentLayer()) return ui::ShowWarning("select layer from Legend");

    const std::vector<Shape> found = workspace.map().locate(viewer.screenToMap(position), workspace.clickTolerance());
    if (found.empty()) return;
    TGIS_LayerVector* layer = workspace.currentVectorLayer();
    const auto picked = std::ranges::find(found, layer, [](const Shape& shape) { return &shape.layer(); });
    if (picked != found.begin()) ClearHighlights(workspace);
    environment.CURRENT_element = picked != found.end() ? *picked : Shape();
    if (picked != found.end()) {
        layer->deselectAll();
        layer->setSelected(picked->uid(), true);
    }

    if (!shapeEditorShowing) emit workspace.profileWanted();
    if (environment.CURRENT_element) emit workspace.shapePicked(environment.CURRENT_element);
}

void DeleteSelectedShape(Workspace& workspace) {
    Shape& shape = workspace.environment().CURRENT_element;
    if (!shape) return ui::ShowWarning("select shape to delete.");
    TfrmYesNo question(&workspace.mainWindow());
    question.ShowDialog("Do you want to delete this sjape?", {});
    if (question.msgres != "yes") return;
    shape.layer().deleteShape(shape.uid());
    shape = {};
}

}  // namespace qrngis
