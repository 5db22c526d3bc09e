#include "qrngis/overlay/clip_window.h"

#include "mappack/model/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"
#include "qrngis/overlay/result_layer.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {

using namespace mappack;

namespace {

bool isFolder(const QString& path) { return !path.isEmpty() && is_directory(os::resolve(ui::toPath(path))); }

}  // namespace

TfrmClip::TfrmClip(Workspace& workspace)
    : Form("TfrmClip", "Clip", &workspace.mainWindow()),
      workspace_(workspace),
      cmbInputLayer(ui::named<LayerList>("cmbInputLayer", workspace.map())),
      lbxInputLayers(ui::named<QListWidget>("lbxInputLayers")),
      bbtnAddLayer(ui::button("bbtnAddLayer", "+", this, &TfrmClip::bbtnAddLayerClick)),
      bbtnRemoveLayer(ui::button("bbtnRemoveLayer", "-", this, &TfrmClip::bbtnRemoveLayerClick)),
      cbxInputOnlySelected(ui::named<QCheckBox>("cbxInputOnlySelected", "Only selected")),
      cbxMultiLayer(ui::named<QCheckBox>("cbxMultiLayer", "Multi-layer")),
      cmbClippingLayer(ui::named<LayerList>("cmbClippingLayer", workspace.map())),
      cbxClippingOnlySelected(ui::named<QCheckBox>("cbxClippingOnlySelected", "Only selected")),
      cbxSave(ui::named<QCheckBox>("cbxSave", "Save to disk")),
      edtPath(ui::named<QLineEdit>("edtPath")),
      gbxInputLayers(ui::named<QGroupBox>("gbxInputLayers", "Input layer(s)")),
      gbxOutput(ui::named<QGroupBox>("gbxOutput")) {
    for (QPushButton* button : {bbtnAddLayer, bbtnRemoveLayer}) button->setFixedWidth(2 * fontMetrics().height());
    lbxInputLayers->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    lbxInputLayers->setMinimumHeight(5 * fontMetrics().height());
    gbxInputLayers->setLayout(ui::column({ui::row({{cmbInputLayer, 1}, bbtnAddLayer, bbtnRemoveLayer}),
                                          {lbxInputLayers, 1},
                                          ui::row({cbxInputOnlySelected, cbxMultiLayer, ui::stretch})}));
    gbxOutput->setLayout(ui::column(
        {cbxSave, ui::row({{edtPath, 1}, ui::button("btnDialogSave", "...", this, &TfrmClip::btnDialogSaveClick)})}));
    setLayout(ui::column({{gbxInputLayers, 1},
                          ui::group("Clipping layer", ui::row({{cmbClippingLayer, 1}, cbxClippingOnlySelected})),
                          gbxOutput,
                          ui::row({ui::stretch, ui::button("btnRun", "Run", this, &TfrmClip::btnRunClick),
                                   ui::button("btnCancel", "Cancel", this, &QWidget::close)})}));
    ui::on(cbxMultiLayer, &QCheckBox::toggled, this, &TfrmClip::cbxMultiLayerClick);
    showMode();
}

void TfrmClip::FormShow() {
    cmbInputLayer->fill();
    cmbClippingLayer->fill();
}

void TfrmClip::FormClose() {
    cbxInputOnlySelected->setChecked(false);
    cbxMultiLayer->setChecked(false);
    lbxInputLayers->clear();
}

void TfrmClip::showMode() {
    const bool several = cbxMultiLayer->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{lbxInputLayers, bbtnAddLayer, bbtnRemoveLayer})
        control->setVisible(several);
    gbxOutput->setTitle(several ? "Output folder" : "Output layer");
    gbxInputLayers->layout()->activate();
    layout()->activate();
    resize(testAttribute(Qt::WA_Resized) ? width() : sizeHint().width(), sizeHint().height());
}

void TfrmClip::cbxMultiLayerClick() {
    showMode();
    const os::Path path = ui::toPath(edtPath->text());
    const bool namesFolder = isFolder(edtPath->text());
    if (cbxMultiLayer->isChecked() && !namesFolder) edtPath->setText(ui::toText(path.parent_path()));
    if (!cbxMultiLayer->isChecked() && namesFolder) edtPath->setText(ui::toText(path / "clip.shp"));
}

void TfrmClip::bbtnAddLayerClick() {
    const QString name = cmbInputLayer->currentText();
    if (name.isEmpty()) return;
    QListWidgetItem* listed = lbxInputLayers->findItems(name, Qt::MatchExactly).value(0);
    lbxInputLayers->setCurrentItem(listed ? listed : new QListWidgetItem(name, lbxInputLayers));
}

void TfrmClip::bbtnRemoveLayerClick() { qDeleteAll(lbxInputLayers->selectedItems()); }

void TfrmClip::btnDialogSaveClick() {
    if (!cbxMultiLayer->isChecked())
        edtPath->setText(chooseResultFile(edtPath->text()).value_or(edtPath->text()));
    else if (const auto folder = ui::chooseFolder("select output folder", ui::toPath(edtPath->text())))
        edtPath->setText(ui::toText(*folder));
}

const TGIS_LayerVector* TfrmClip::checkedClippingLayer() const {
    if (cbxSave->isChecked() && cbxMultiLayer->isChecked() && !isFolder(edtPath->text()))
        ui::ShowWarning("You need to select save folder correctly.");
    else if (cbxSave->isChecked() && edtPath->text().isEmpty())
        ui::ShowWarning("set save filename.");
    else if (!workspace_.map().find(cmbClippingLayer->currentText()))
        ui::ShowMessage("Clipping layer is not assigned !");
    else if (!cmbClippingLayer->layer())
        ui::ShowMessage("Clipping layer is not vector!");
    else
        return cmbClippingLayer->layer();
    return nullptr;
}

void TfrmClip::btnRunClick() {
    const TGIS_LayerVector* clippingLayer = checkedClippingLayer();
    if (!clippingLayer) return;
    // A result may take the clipping layer's place in the middle of the run.
    const auto keptAlive = clippingLayer->shared_from_this();
    const ClippingUnion clipping = [&] {
        const BusyScope busy(workspace_, "Clipping...");
        return makeUnion(*clippingLayer, cbxClippingOnlySelected->isChecked(), busy.progress());
    }();

    if (!cbxMultiLayer->isChecked()) {
        lbxInputLayers->clear();
        bbtnAddLayerClick();
    }
    if (lbxInputLayers->count() == 0) return ui::ShowMessage("No input layers!");
    for (int entry = 0; entry < lbxInputLayers->count(); ++entry) {
        const TGIS_LayerVector* input = workspace_.map().findVector(lbxInputLayers->item(entry)->text());
        if (!input) return ui::ShowMessage("Input layer is not assigned !");
        if (input == clippingLayer)
            return ui::ShowMessage(QString("Input and clipping layers \"%1\" are the same!").arg(input->name()));
        clipAndDeliver(*input, clipping);
    }
    ui::ShowInformation("done.");
}

void TfrmClip::clipAndDeliver(const TGIS_LayerVector& input, const ClippingUnion& clipping) {
    std::shared_ptr<TGIS_LayerVector> result;
    try {
        const BusyScope busy(workspace_, "Clipping...");
        result = clipLayers({input, input.find({.selectedOnly = cbxInputOnlySelected->isChecked()})}, clipping,
                            busy.progress());
    } catch (const Aborted&) {
        return;
    }
    deliverResult(workspace_, result, outputPath(result->name()), &input);
}

std::optional<QString> TfrmClip::outputPath(const QString& resultName) const {
    if (!cbxSave->isChecked()) return std::nullopt;
    if (!cbxMultiLayer->isChecked()) return edtPath->text();
    return ui::toText(ui::toPath(edtPath->text()) / (os::plainFileName(resultName.toStdString()) + ".shp"));
}

}  // namespace qrngis
