#include "qrngis/query/search_window.h"

#include <QComboBox>
#include <QLineEdit>

#include "mappack/model/condition.h"
#include "mappack/model/planar.h"
#include "platform/ui/controls.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/status_bar.h"
#include "qrngis/workspace/busy_scope.h"
#include "qrngis/workspace/layer_lists.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {

using namespace mappack;

namespace {

/// Each highlight replaces the one before, so of all matches only the last can be seen. `area` is in `system`.
std::optional<Uid> lastMatch(const TGIS_LayerVector& layer, const QString& condition, const std::optional<Extent>& area,
                             const CoordinateSystem& system, const Progress& progress) {
    const std::vector<Uid> matches = layer.find({.condition = condition}, progress);
    const auto geometries = area ? layer.geometries(system) : layer.geometries();
    const auto last = std::find_if(matches.rbegin(), matches.rend(), [&](Uid uid) {
        const GeometryView shape = (*geometries)[layer.rowOf(uid)];
        return !shape.isEmpty() && (!area || touches(shape, *area));
    });
    return last == matches.rend() ? std::nullopt : std::optional(*last);
}

}  // namespace

TfrmSearch::TfrmSearch(Workspace& workspace)
    : Form("TfrmSearch", "Search", &workspace.mainWindow()),
      workspace_(workspace),
      cbLayer(ui::named<QComboBox>("cbLayer")),
      cbField(ui::named<QComboBox>("cbField")),
      cbOperation(ui::named<QComboBox>("cbOperation")),
      eValue(ui::named<QLineEdit>("eValue")),
      rgExtent(ui::named<ui::RadioGroup>("rgExtent", "", QStringList{"Visible Extent", "Full Extent"}, 2)),
      btnSearch(ui::button("btnSearch", "Search", this, &TfrmSearch::btnSearchClick)),
      stsBar(ui::named<ui::StatusBar>("stsBar", std::initializer_list<int>{-1, 0})) {
    cbOperation->addItems({"=", "<>", ">", "<", ">=", "<="});
    for (QComboBox* names : {cbLayer, cbField}) {
        names->setMinimumContentsLength(13);
        names->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    stsBar->setSizeGripEnabled(false);
    stsBar->setText(0, " Layer :");
    setLayout(ui::column({ui::row({ui::column({"Layers : ", cbLayer}), ui::column({"Fields : ", cbField}),
                                   ui::column({"Operation : ", cbOperation}), ui::column({"Value :", eValue})}),
                          ui::row({{rgExtent, 1}, btnSearch}), stsBar}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui::on(cbLayer, &QComboBox::currentIndexChanged, this, &TfrmSearch::cbLayerChange);
    ui::on(eValue, &QLineEdit::returnPressed, this, &TfrmSearch::btnSearchClick);
}

void TfrmSearch::FormShow() {
    const QSignalBlocker quiet(cbLayer);
    layers_.clear();
    cbLayer->clear();
    cbField->clear();
    cbOperation->setCurrentIndex(0);
    for (TGIS_LayerVector* layer : workspace_.map().vectorLayers()) {
        layers_ << layer;
        cbLayer->addItem(layer->name());
    }
    btnSearch->setEnabled(!layers_.isEmpty());
    FillFieldNameCombo(*cbField, chosenLayer());
    stsBar->setText(1, layers_.isEmpty() ? "There is no vector layer in the Viewer" : cbLayer->currentText());
}

TGIS_LayerVector* TfrmSearch::chosenLayer() const { return layers_.value(cbLayer->currentIndex()); }

void TfrmSearch::cbLayerChange() {
    cbField->clear();
    FillNewFieldNameCombo(*cbField, chosenLayer());
    stsBar->setText(1, cbLayer->currentText());
}

void TfrmSearch::btnSearchClick() {
    const TGIS_LayerVector* layer = chosenLayer();
    const int position = layer ? layer->findField(cbField->currentText()) : -1;
    if (position < 0 || eValue->text().isEmpty()) return;
    const Field& field = layer->fields()[position];
    const QString condition = quotedName(field.name) + cbOperation->currentText() +
                              (field.type == FieldType::String ? quotedText(eValue->text()) : eValue->text());
    const auto area = rgExtent->index() == 0 ? std::optional(workspace_.viewer().visibleExtent()) : std::nullopt;
    const BusyScope busy(workspace_);
    if (const auto match = lastMatch(*layer, condition, area, workspace_.map().coordinateSystem(), busy.progress()))
        HighlightElement(workspace_, *layer, *match);
}

}  // namespace qrngis
