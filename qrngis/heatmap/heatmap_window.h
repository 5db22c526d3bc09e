#pragma once

#include "platform/ui/form.h"
#include "qrngis/heatmap/heatmap.h"
#include "qrngis/workspace/workspace.h"

class QComboBox;
class QLabel;
class QProgressBar;

namespace ui {
class RadioGroup;
}

namespace qrngis {

class TfrmCreateGrid : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmCreateGrid(Workspace& workspace);

private:
    void FormShow() override;

    bool usesPointLayer() const;
    /// The box of the layer that has the values.
    QComboBox& valueLayerCombo() const;
    void RefreshGridCombos();
    /// The fields of the layer that has the values, keeping the one chosen when that layer has it too.
    void fillTargetFields();
    void radiogrpSelectUserLayerTypeClick();
    void radiogrpMethodClick();
    void bbtnRefreshCmbUseFieldClick();
    void cmbPolygonLayerNameChange();
    void cmbPointLayerNameChange();
    GridRequest readRequest() const;
    void bbtnStartClick();
    void showGrid(const std::shared_ptr<mappack::GridLayer>& grid);
    void bbtnClearGridClick();

    Workspace& workspace_;
    ui::RadioGroup* radiogrpSelectUserLayerType;
    ui::RadioGroup* radiogrpMethod;
    QComboBox* cmbSemivariance;
    QComboBox* cmbPolygonLayerName;
    QLabel* LabelPointLayer;
    QComboBox* cmbPointLayerName;
    QComboBox* cmbTargetField;
    QProgressBar* ProgressBar1;
};

}  // namespace qrngis
