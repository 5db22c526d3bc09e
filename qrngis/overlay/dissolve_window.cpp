#include "qrngis/overlay/dissolve_window.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "qrngis/workspace/busy_scope.h"
#include "qrngis/workspace/layer_lists.h"

namespace qrngis {

using namespace mappack;

namespace {

constexpr const char* noSource = "Select a layer before starting Dissolve.";

}  // namespace

TfrmDissolve::TfrmDissolve(Workspace& workspace)
    : Form("TfrmDissolve", "Dissolve", &workspace.mainWindow()),
      workspace_(workspace),
      lblSourceLayer2(ui::named<QLabel>("lblSourceLayer2", "(none)")),
      cbUnionField(ui::named<QComboBox>("cbUnionField")),
      clbFieldsToSum(ui::named<QListWidget>("clbFieldsToSum")),
      edtResultLayer(ui::named<QLineEdit>("edtResultLayer", "RESULT")),
      ProgressBar1(ui::named<QProgressBar>("ProgressBar1")),
      ProgressBar2(ui::named<QProgressBar>("ProgressBar2")) {
    lblSourceLayer2->setTextFormat(Qt::PlainText);
    for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) bar->setValue(0);
    auto* ckSelectAll = ui::named<QCheckBox>("ckSelectAll", "Select all");
    ui::on(ckSelectAll, &QCheckBox::toggled, this, &TfrmDissolve::ckSelectAllClick);
    setLayout(ui::column({{ui::fields({{"Source layer", lblSourceLayer2},
                                       {"Union field", cbUnionField},
                                       {"Fields to sum", clbFieldsToSum},
                                       {"", ckSelectAll},
                                       {"Result layer", edtResultLayer}}),
                           1},
                          ui::row({ProgressBar1, ProgressBar2,
                                   ui::button("bbtnStart", "Dissolve", this, &TfrmDissolve::bbtnStartClick)})}));
}

void TfrmDissolve::presentForCurrentLayer() {
    TGIS_LayerVector* layer = workspace_.currentVectorLayer();
    if (!layer) return ui::ShowMessage(noSource);
    takeSource(*layer);
    present();
}

void TfrmDissolve::takeSource(TGIS_LayerVector& source) {
    source_ = &source;
    lblSourceLayer2->setText(source.caption() + " [" + source.name() + "]");
    FillFieldNameCombo(*cbUnionField, &source);
    clbFieldsToSum->clear();
    for (const Field& field : source.fields())
        if (field.isNumeric()) (new QListWidgetItem(field.name, clbFieldsToSum))->setCheckState(Qt::Unchecked);
}

void TfrmDissolve::ckSelectAllClick(bool checked) {
    if (!checked) return;
    for (int row = 0; row < clbFieldsToSum->count(); ++row) clbFieldsToSum->item(row)->setCheckState(Qt::Checked);
}

DissolveRequest TfrmDissolve::readRequest() const {
    DissolveRequest request{cbUnionField->currentText()};
    for (int row = 0; row < clbFieldsToSum->count(); ++row) {
        const QListWidgetItem& item = *clbFieldsToSum->item(row);
        if (item.checkState() == Qt::Checked) request.fieldsToSum << item.text();
    }
    if (const QString name = edtResultLayer->text().trimmed(); !name.isEmpty()) request.resultName = name;
    return request;
}

void TfrmDissolve::bbtnStartClick() {
    if (!source_) return ui::ShowMessage(noSource);
    const DissolveRequest request = readRequest();
    if (request.fieldsToSum.contains(request.unionField))
        return ui::ShowMessage("Field to sum and union field have the same value");
    if (const Layer* taken = workspace_.map().findVector(edtResultLayer->text());
        taken && taken->name() == edtResultLayer->text())
        return ui::ShowMessage("Layer already exists");

    std::shared_ptr<TGIS_LayerVector> result;
    {
        const BusyScope busy(workspace_, "Dissolve...");
        result = dissolve(*source_, request, [&](std::int64_t group, std::int64_t groups) {
            ProgressBar1->setValue(groups > 0 ? ProgressBar1->maximum() : 0);
            return busy.progress(*ProgressBar2)(group, groups);
        });
    }
    workspace_.map().add(result);
    ui::ShowMessage(QString::number(result->shapeCount()) + " shapes created.");
}

}  // namespace qrngis
