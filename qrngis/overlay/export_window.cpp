#include "qrngis/overlay/export_window.h"

#include "mappack/widgets/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/text.h"
#include "qrngis/overlay/layer_list.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {

using namespace mappack;

namespace {

enum ExtentItem { WholeExtent, PickedShape, VisibleExtent, LayerExtent };

constexpr std::pair<const char*, ShapeType> shapeKinds[] = {{"Any supported shape", ShapeType::Unknown},
                                                            {"Only Arcs (lines)", ShapeType::Arc},
                                                            {"Only Polygons (areas)", ShapeType::Polygon},
                                                            {"Only Points (markers)", ShapeType::Point},
                                                            {"Only Multipoints", ShapeType::MultiPoint}};

}  // namespace

TfrmExportLayer::TfrmExportLayer(Workspace& workspace)
    : Form("TfrmExportLayer", "Export Layer", &workspace.mainWindow()),
      workspace_(workspace),
      cmbLayersList(ui::named<QComboBox>("cmbLayersList")),
      cmbShapeType(ui::named<QComboBox>("cmbShapeType")),
      edtQuery(ui::named<QLineEdit>("edtQuery")),
      edCS(ui::named<QLineEdit>("edCS")),
      grpSelectExtent(ui::named<ui::RadioGroup>(
          "grpSelectExtent", "&Select extent",
          QStringList{"&Whole extent", "&Touched by visible extent", "Clippe&d by visible extent", "Layer extent"})) {
    for (const auto& kind : shapeKinds) cmbShapeType->addItem(kind.first);
    ui::on(cmbLayersList, &QComboBox::currentIndexChanged, this, &TfrmExportLayer::cmbLayersListChange);
    ui::on(grpSelectExtent, &ui::RadioGroup::chosen, this, &TfrmExportLayer::grpSelectExtentClick);
    QPushButton* btnOK = ui::button("btnOK", "&OK", this, &TfrmExportLayer::btnOKClick);
    setLayout(ui::column(
        {ui::fields({{"Select l&ayer to import from", cmbLayersList},
                     {"Select s&hape type", cmbShapeType},
                     {"&Query statement", edtQuery},
                     {"CS", ui::row({{edCS, 1}, ui::button("btnCS", "...", this, &TfrmExportLayer::btnCSClick)})}}),
         grpSelectExtent, ui::stretch,
         ui::row({ui::stretch, btnOK, ui::button("btnCancel", "&Cancel", this, &TfrmExportLayer::btnCancelClick)})}));
    btnOK->setDefault(true);
    resize(sizeHint().expandedTo({540, 0}));
}

void TfrmExportLayer::FormShow() {
    grpSelectExtent->setIndex(WholeExtent);
    cmbShapeType->setCurrentIndex(0);
    cmbLayersList->clear();
    QStringList names;
    for (const TGIS_LayerVector* layer : workspace_.map().vectorLayers())
        if (isOffered(*layer)) names.prepend(layer->name());
    cmbLayersList->addItems(names);
}

void TfrmExportLayer::showSystem(const CoordinateSystem& system) {
    cs = system;
    edCS->setText(cs.wkt());
    edCS->setCursorPosition(0);
}

void TfrmExportLayer::cmbLayersListChange() {
    const Layer* layer = workspace_.map().find(cmbLayersList->currentText());
    if (!layer) return;
    if (grpSelectExtent->index() == PickedShape) workspace_.SelectLegendLayer(layer->name());
    showSystem(layer->coordinateSystem());
}

void TfrmExportLayer::grpSelectExtentClick() {
    if (grpSelectExtent->index() != PickedShape) return;
    workspace_.SelectLegendLayer(cmbLayersList->currentText());
    workspace_.setToolMode(MapToolMode::SINGLE_SELECT);
}

void TfrmExportLayer::btnCSClick() {
    if (const auto chosen = chooseCoordinateSystem(cs, this)) showSystem(*chosen);
}

std::optional<ExportFrame> TfrmExportLayer::chosenFrame() const {
    const Shape& picked = workspace_.environment().CURRENT_element;
    switch (grpSelectExtent->index()) {
        case PickedShape: return ExportFrame{picked.extent(), picked.layer().coordinateSystem()};
        case VisibleExtent:
            return ExportFrame{workspace_.viewer().visibleExtent(), workspace_.map().coordinateSystem()};
        default: return std::nullopt;
    }
}

void TfrmExportLayer::btnCancelClick() { close(); }

void TfrmExportLayer::btnOKClick() {
    const TGIS_LayerVector* source = workspace_.map().findVector(cmbLayersList->currentText());
    if (!source) return ui::ShowMessage("select layer.");
    const auto path = ui::chooseFileToSave({.filter = "shape file(*.shp)|*.shp|all files(*.*)|*.*",
                                            .defaultExtension = "shp",
                                            .name = "SaveDialogExportShape"});
    if (!path) return;
    const CoordinateSystem system = CoordinateSystem::fromWkt(edCS->text());
    if (grpSelectExtent->index() == PickedShape) {
        const Shape& picked = workspace_.environment().CURRENT_element;
        if (picked.uid() == 0) return ui::ShowMessage("select shape.");
        if (!picked || picked.extent().isEmpty()) return ui::ShowMessage("could not get selection shape extent");
    }
    {
        const BusyScope busy(workspace_);
        exportLayer(*source,
                    {.path = ui::toText(*path),
                     .system = system,
                     .frame = chosenFrame(),
                     .type = shapeKinds[cmbShapeType->currentIndex()].second,
                     .query = edtQuery->text()},
                    busy.progress());
    }
    ui::ShowMessage("done.");
    close();
}

}  // namespace qrngis
