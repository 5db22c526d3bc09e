#include "qrngis/heatmap/heatmap_window.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/radio_group.h"
#include "qrngis/heatmap/world_boundary.h"
#include "qrngis/workspace/busy_scope.h"
#include "qrngis/workspace/layer_lists.h"

namespace qrngis {

using namespace mappack;

namespace {

/// Whether the layer hides what lies below it: a picture, or polygons with a solid fill.
bool isOpaque(const Layer& layer) {
    const auto* shapes = dynamic_cast<const TGIS_LayerVector*>(&layer);
    const bool fills = !shapes || (shapes->defaultShapeType() == ShapeType::Polygon &&
                                   layer.style().area.pattern == FillPattern::Solid);
    return fills && layer.isVisible() && layer.style().transparency == 0;
}

/// The z-order for a new layer that is to lie as low as it can and still be seen.
int lowestVisiblePlace(const MapDocument& map) {
    const auto& layers = map.layers();
    return int(std::find_if(layers.rbegin(), layers.rend(), [](const auto& layer) { return isOpaque(*layer); }) -
               layers.rbegin());
}

}  // namespace

TfrmCreateGrid::TfrmCreateGrid(Workspace& workspace)
    : Form("TfrmCreateGrid", "Creaet Heatmap", &workspace.mainWindow()),
      workspace_(workspace),
      radiogrpSelectUserLayerType(ui::named<ui::RadioGroup>("radiogrpSelectUserLayerType", "select use layer type",
                                                            QStringList{"only polygon", "polygon && point"})),
      radiogrpMethod(ui::named<ui::RadioGroup>(
          "radiogrpMethod", "method", QStringList{"IDW", "Kriging", "Splines", "HeatMap", "ConcentrationMap"}, 2)),
      cmbSemivariance(ui::named<QComboBox>("cmbSemivariance")),
      cmbPolygonLayerName(ui::named<QComboBox>("cmbPolygonLayerName")),
      LabelPointLayer(ui::named<QLabel>("LabelPointLayer", "point layer")),
      cmbPointLayerName(ui::named<QComboBox>("cmbPointLayerName")),
      cmbTargetField(ui::named<QComboBox>("cmbTargetField")),
      ProgressBar1(ui::named<QProgressBar>("ProgressBar1")) {
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    cmbSemivariance->addItems({"Power Law", "Exponential", "Gaussian", "Spherical", "Circular", "Linear"});
    cmbTargetField->setEditable(true);
    ProgressBar1->setValue(0);
    ui::on(radiogrpSelectUserLayerType, &ui::RadioGroup::chosen, this,
           &TfrmCreateGrid::radiogrpSelectUserLayerTypeClick);
    ui::on(radiogrpMethod, &ui::RadioGroup::chosen, this, &TfrmCreateGrid::radiogrpMethodClick);
    ui::on(cmbPolygonLayerName, &QComboBox::currentIndexChanged, this, &TfrmCreateGrid::cmbPolygonLayerNameChange);
    ui::on(cmbPointLayerName, &QComboBox::currentIndexChanged, this, &TfrmCreateGrid::cmbPointLayerNameChange);

    auto* choices = new QFormLayout;
    choices->addRow(ui::named<QLabel>("Label1", "polygon layer"), cmbPolygonLayerName);
    choices->addRow(LabelPointLayer, cmbPointLayerName);
    choices->addRow(
        ui::named<QLabel>("Label3", "use field"),
        ui::row({{cmbTargetField, 1},
                 ui::button("bbtnRefreshCmbUseField", "refresh", this, &TfrmCreateGrid::bbtnRefreshCmbUseFieldClick)}));
    setLayout(
        ui::column({ui::row({radiogrpSelectUserLayerType, {radiogrpMethod, 1}}),
                    ui::row({ui::stretch, cmbSemivariance}), choices, ui::stretch,
                    ui::row({{ProgressBar1, 1},
                             ui::button("bbtnStart", "genarate grid", this, &TfrmCreateGrid::bbtnStartClick),
                             ui::button("bbtnClearGrid", "clear grid", this, &TfrmCreateGrid::bbtnClearGridClick)})}));
    resize(sizeHint().expandedTo({460, 259}));
}

void TfrmCreateGrid::FormShow() {
    FillLayerCombo(*cmbPolygonLayerName, workspace_.map());
    FillLayerCombo(*cmbPointLayerName, workspace_.map());
    RefreshGridCombos();
}

bool TfrmCreateGrid::usesPointLayer() const { return radiogrpSelectUserLayerType->index() == 1; }

QComboBox& TfrmCreateGrid::valueLayerCombo() const {
    return usesPointLayer() ? *cmbPointLayerName : *cmbPolygonLayerName;
}

void TfrmCreateGrid::RefreshGridCombos() {
    LabelPointLayer->setVisible(usesPointLayer());
    cmbPointLayerName->setVisible(usesPointLayer());
    cmbSemivariance->setVisible(GridMethod(radiogrpMethod->index()) == GridMethod::Kriging);
    fillTargetFields();
}

void TfrmCreateGrid::fillTargetFields() {
    const QString field = cmbTargetField->currentText();
    FillNewFieldNameCombo(*cmbTargetField, chosenLayer(valueLayerCombo(), workspace_.map()));
    cmbTargetField->setCurrentIndex(cmbTargetField->findText(field));
}

void TfrmCreateGrid::radiogrpSelectUserLayerTypeClick() { RefreshGridCombos(); }
void TfrmCreateGrid::radiogrpMethodClick() { RefreshGridCombos(); }
void TfrmCreateGrid::bbtnRefreshCmbUseFieldClick() { RefreshGridCombos(); }

void TfrmCreateGrid::cmbPolygonLayerNameChange() {
    if (!usesPointLayer()) fillTargetFields();
}

void TfrmCreateGrid::cmbPointLayerNameChange() {
    if (usesPointLayer()) fillTargetFields();
}

GridRequest TfrmCreateGrid::readRequest() const {
    const Options& options = workspace_.settings().options;
    return {.method = GridMethod(radiogrpMethod->index()),
            .field = cmbTargetField->currentText(),
            .semivariance = Semivariance(cmbSemivariance->currentIndex()),
            .colors = {ParseColorText(options.rampStartColor), ParseColorText(options.rampMiddleColor),
                       ParseColorText(options.rampEndColor)}};
}

void TfrmCreateGrid::bbtnStartClick() {
    MapDocument& map = workspace_.map();
    const TGIS_LayerVector* polygons = chosenLayer(*cmbPolygonLayerName, map);
    const TGIS_LayerVector* points = chosenLayer(valueLayerCombo(), map);
    if (!polygons || !points) return ui::ShowMessage("select layer.");
    const GridRequest request = readRequest();
    checkField(*points, request);

    const BusyScope busy(workspace_);
    const Progress GridBusy = busy.progress(*ProgressBar1);
    if (!usesPointLayer()) points = &CentroidsToPointLayer(map, *polygons, request.field, GridBusy);
    showGrid(GenerateGrid(*polygons, *points, request, GridBusy));
}

void TfrmCreateGrid::showGrid(const std::shared_ptr<GridLayer>& grid) {
    MapDocument& map = workspace_.map();
    const TGIS_LayerVector& land = ensureWorldBoundary(map, workspace_.settings().programFolder());
    grid->setCuttingPolygon(Geometry(land.geometry(1)), land.coordinateSystem());
    map.remove(gridLayerName);
    const int zOrder = lowestVisiblePlace(map);
    map.setZOrder(map.add(grid), zOrder);
    const CoordinateTransform toMap(CoordinateSystem::fromEpsg(3857), map.coordinateSystem());
    workspace_.viewer().setVisibleExtent(toMap(homeExtent));
}

void TfrmCreateGrid::bbtnClearGridClick() {
    if (workspace_.map().remove(gridLayerName)) ui::ShowMessage("removed.");
}

}  // namespace qrngis
