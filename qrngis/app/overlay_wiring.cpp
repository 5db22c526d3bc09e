#include "qrngis/app/main_window.h"
#include "qrngis/filetools/compute_area_window.h"
#include "qrngis/filetools/merge_window.h"
#include "qrngis/filetools/point_shapefile_window.h"
#include "qrngis/filetools/table_structure_window.h"
#include "qrngis/heatmap/heatmap_window.h"
#include "qrngis/overlay/clip_window.h"
#include "qrngis/overlay/dissolve_window.h"
#include "qrngis/overlay/export_window.h"
#include "qrngis/overlay/intersect_window.h"

namespace qrngis {

void TfrmMain::addOverlay() {
    const auto opens = [this](QAction* command, ui::Form* window) {
        whenChosen(command, [window] { window->present(); });
    };
    opens(commands_.exportLayer, new TfrmExportLayer(workspace_));
    opens(commands_.computeArea, new TfrmComputeArea(workspace_));
    opens(commands_.intersect, new TfrmIntersect(workspace_));
    opens(commands_.dbCreateModify, new TfrmDBFCreateModify(workspace_));
    opens(commands_.merge, new TfrmMergeShape(workspace_));
    opens(commands_.clip, new TfrmClip(workspace_));
    opens(commands_.createPointShapefile, new TfrmCreatePointShapeFile(workspace_));
    opens(commands_.createHeatmap, new TfrmCreateGrid(workspace_));
    whenChosen(commands_.dissolve, [window = new TfrmDissolve(workspace_)] { window->presentForCurrentLayer(); });
}

}  // namespace qrngis
