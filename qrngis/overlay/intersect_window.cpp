#include "qrngis/overlay/intersect_window.h"

#include "mappack/formats/shapefile.h"
#include "mappack/model/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "qrngis/overlay/intersect.h"
#include "qrngis/overlay/result_layer.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {

using namespace mappack;

TfrmIntersect::TfrmIntersect(Workspace& workspace)
    : Form("TfrmIntersect", "Intersect", &workspace.mainWindow()),
      workspace_(workspace),
      cmbInputLayer(ui::named<LayerList>("cmbInputLayer", workspace.map())),
      cbxInputOnlySelected(ui::named<QCheckBox>("cbxInputOnlySelected", "Only selected")),
      cmbOverlayLayer(ui::named<LayerList>("cmbOverlayLayer", workspace.map())),
      cbxOverlayOnlySelected(ui::named<QCheckBox>("cbxOverlayOnlySelected", "Only selected")),
      cmbOutputType(ui::named<QComboBox>("cmbOutputType")),
      cbxSave(ui::named<QCheckBox>("cbxSave", "Save to disk")),
      edtPath(ui::named<QLineEdit>("edtPath")),
      ckOverwrite(ui::named<QCheckBox>("ckOverwrite", "Overwrite if exists")) {
    ckOverwrite->setChecked(true);
    ui::on(cmbInputLayer, &LayerList::layerChosen, this, &TfrmIntersect::cmbInputLayerChange);
    ui::on(cmbOverlayLayer, &LayerList::layerChosen, this, &TfrmIntersect::cmbOverlayLayerChange);
    QPushButton* btnDialogSave = ui::button("btnDialogSave", "...", this, [this] {
        if (const auto path = chooseResultFile(edtPath->text())) edtPath->setText(*path);
    });
    setLayout(ui::column(
        {ui::group("Input layer", ui::row({{cmbInputLayer, 1}, cbxInputOnlySelected})),
         ui::group("Overlay layer", ui::row({{cmbOverlayLayer, 1}, cbxOverlayOnlySelected})),
         ui::group("Output Type", ui::row({cmbOutputType})),
         ui::group("Output layer", ui::column({cbxSave, ui::row({{edtPath, 1}, btnDialogSave}), ckOverwrite})),
         ui::stretch,
         ui::row({ui::stretch, ui::button("btnRun", "Run", this, &TfrmIntersect::btnRunClick),
                  ui::button("btnCancel", "Cancel", this, &QWidget::close)})}));
}

void TfrmIntersect::FormShow() {
    cmbInputLayer->fill();
    cmbOverlayLayer->fill();
    fillOutputTypes();
}

void TfrmIntersect::fillOutputTypes() {
    constexpr const char* namesByDimension[] = {"POINT", "LINE", "POLYGON"};
    cmbOutputType->clear();
    const TGIS_LayerVector *input = cmbInputLayer->layer(), *overlay = cmbOverlayLayer->layer();
    if (!input || !overlay) return;
    for (const ShapeType type : outputTypesFor(input->defaultShapeType(), overlay->defaultShapeType()))
        cmbOutputType->addItem(namesByDimension[dimensionOf(type)], int(type));
    cmbOutputType->setCurrentIndex(-1);
}

void TfrmIntersect::cmbInputLayerChange() { fillOutputTypes(); }
void TfrmIntersect::cmbOverlayLayerChange() { fillOutputTypes(); }

const char* TfrmIntersect::refusal() const {
    if (cmbInputLayer->currentText() == cmbOverlayLayer->currentText()) return "Layers must be different!";
    if (!cmbInputLayer->layer()) return "Input layer is not assigned!";
    if (!cmbOverlayLayer->layer()) return "Overlay layer is not assigned!";
    if (cbxSave->isChecked() && !ckOverwrite->isChecked() && isShapefileNameTaken(edtPath->text()))
        return "Output layer file is already exists!";
    return cmbOutputType->currentIndex() < 0 ? "Select OutputType!" : nullptr;
}

void TfrmIntersect::btnRunClick() {
    if (const char* reason = refusal()) return ui::ShowMessage(reason);
    const TGIS_LayerVector &input = *cmbInputLayer->layer(), &overlay = *cmbOverlayLayer->layer();
    std::shared_ptr<TGIS_LayerVector> result;
    try {
        const BusyScope busy(workspace_, "Intersecting...");
        result = intersectLayers({input, input.find({.selectedOnly = cbxInputOnlySelected->isChecked()})},
                                 {overlay, overlay.find({.selectedOnly = cbxOverlayOnlySelected->isChecked()})},
                                 ShapeType(cmbOutputType->currentData().toInt()), busy.progress());
    } catch (const Aborted&) {
        return ui::ShowError("Intersect failed!");
    }
    deliverResult(workspace_, std::move(result), cbxSave->isChecked() ? std::optional(edtPath->text()) : std::nullopt);
    close();
}

}  // namespace qrngis
