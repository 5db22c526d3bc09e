#include "qrngis/maptools/shape_editor_window.h"

#include <QKeyEvent>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/status_bar.h"
#include "qrngis/maptools/shape_selection.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {

using mappack::ShapeType;

namespace {

/// In the order of the radio buttons.
constexpr struct {
    ShapeType type;
    const char* layerPrefix;
} shapeKinds[] = {{ShapeType::Point, "$$points"}, {ShapeType::Arc, "$$lines"}, {ShapeType::Polygon, "$$polygons"}};

}  // namespace

TfrmShapeEditor::TfrmShapeEditor(Workspace& workspace, DrawingTool& tool)
    : Form("TfrmShapeEditor", "Shape Editor", &workspace.mainWindow()),
      workspace_(workspace),
      tool_(tool),
      radiogrpShapeType(
          ui::named<ui::RadioGroup>("radiogrpShapeType", "ShapeType", QStringList{"Point", "Line", "Polygon"}, 3)),
      editFieldName(ui::named<QLineEdit>("editFieldName")),
      editFieldValue(ui::named<QLineEdit>("editFieldValue")),
      StatusBar1(ui::named<ui::StatusBar>("StatusBar1")) {
    using Self = TfrmShapeEditor;
    setLayout(ui::column({radiogrpShapeType,
                          ui::row({ui::button("bbtnCreateShape", "Create Layer", this, &Self::bbtnCreateShapeClick),
                                   ui::button("bbtnSaveLayer", "Save Layer", this, &Self::bbtnSaveLayerClick),
                                   ui::button("bbtnRevertLayer", "Revert Layer", this, &Self::bbtnRevertLayerClick)}),
                          ui::fields({{"FieldName", editFieldName}, {"FieldValue", editFieldValue}}),
                          ui::button("bbtnStart", "Add shape to current layer", this, &Self::bbtnStartClick),
                          ui::row({ui::button("bbtnSelectShape", "Select Shape", this, &Self::bbtnSelectShapeClick),
                                   ui::button("bbtnDeleteShape", "Delete Shape", this, &Self::bbtnDeleteShapeClick)}),
                          ui::stretch, StatusBar1}));
    resize(sizeHint().expandedTo({fontMetrics().averageCharWidth() * 76, 0}));

    connect(&tool, &DrawingTool::statusChanged, this, [this](const QString& text) { StatusBar1->setText(text); });
    for (QLineEdit* edit : {editFieldName, editFieldValue})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            tool_.attribute = {editFieldName->text(), editFieldValue->text()};
        });
    editFieldName->setText("name");
}

void TfrmShapeEditor::keyPressEvent(QKeyEvent* event) {
    event->key() == Qt::Key_Escape ? bbtnSelectShapeClick() : Form::keyPressEvent(event);
}

void TfrmShapeEditor::bbtnCreateShapeClick() {
    const auto& kind = shapeKinds[radiogrpShapeType->index()];
    mappack::MapDocument& map = workspace_.map();
    const QString name = MakeUniqueLayerName(map, kind.layerPrefix);
    map.add(GetOrCreateVectorLayer(map, name, kind.type));
    ui::ShowMessage(workspace_.SelectLegendLayer(name) ? "layer \"" + name + "\" has been created."
                                                       : "failed select layer " + name);
}

void TfrmShapeEditor::bbtnStartClick() {
    if (!isDrawingLayerName(workspace_.CurrentLegendLayerName()))
        return ui::ShowMessage("select current layer to created layer.");
    tool_.start(shapeKinds[radiogrpShapeType->index()].type);
}

void TfrmShapeEditor::bbtnSaveLayerClick() {
    tool_.removeScratchLayers();
    emit exportWanted();
}

void TfrmShapeEditor::bbtnRevertLayerClick() {
    const QString name = workspace_.CurrentLegendLayerName();
    if (name.isEmpty()) return ui::ShowMessage("select current layer from legend panel.");
    if (!ui::Confirm("Do you want to revert this layer?\r\r" + name)) return;
    if (TGIS_LayerVector* layer = workspace_.map().findVector(name)) layer->revert();
}

void TfrmShapeEditor::bbtnSelectShapeClick() {
    workspace_.setToolMode(MapToolMode::SINGLE_SELECT);
    StatusBar1->setText("Select Shape.");
}

void TfrmShapeEditor::bbtnDeleteShapeClick() { DeleteSelectedShape(workspace_); }

}  // namespace qrngis
