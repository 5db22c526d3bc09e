#pragma once

#include "platform/ui/form.h"
#include "qrngis/overlay/export_layer.h"
#include "qrngis/workspace/workspace.h"

class QComboBox;
class QLineEdit;

namespace ui {
class RadioGroup;
}

namespace qrngis {

class TfrmExportLayer : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmExportLayer(Workspace& workspace);

private:
    void FormShow() override;
    void showSystem(const mappack::CoordinateSystem& system);
    void cmbLayersListChange();
    void grpSelectExtentClick();
    void btnCSClick();
    void btnOKClick();
    void btnCancelClick();
    /// Nothing for the extents that take in the whole layer.
    std::optional<ExportFrame> chosenFrame() const;

    Workspace& workspace_;
    mappack::CoordinateSystem cs;  ///< The one last taken from a layer or from the dialog.
    QComboBox* cmbLayersList;
    QComboBox* cmbShapeType;
    QLineEdit* edtQuery;
    QLineEdit* edCS;
    ui::RadioGroup* grpSelectExtent;
};

}  // namespace qrngis
