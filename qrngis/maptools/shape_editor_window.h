#pragma once

#include "platform/ui/form.h"
#include "qrngis/maptools/drawing_tool.h"

class QLineEdit;

namespace ui {
class RadioGroup;
}

namespace qrngis {

/// Makes drawing layers, starts the drawing into them, and reverts and deletes shapes.
class TfrmShapeEditor : public ui::Form {
    Q_OBJECT

public:
    TfrmShapeEditor(Workspace& workspace, DrawingTool& tool);

signals:
    /// The user pressed Save Layer.
    void exportWanted();

protected:
    void FormClose() override { tool_.removeScratchLayers(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void bbtnCreateShapeClick();
    void bbtnStartClick();
    void bbtnSaveLayerClick();
    void bbtnRevertLayerClick();
    void bbtnSelectShapeClick();
    void bbtnDeleteShapeClick();

    Workspace& workspace_;
    DrawingTool& tool_;

    ui::RadioGroup* radiogrpShapeType;
    QLineEdit* editFieldName;
    QLineEdit* editFieldValue;
    ui::StatusBar* StatusBar1;
};

}  // namespace qrngis
