#pragma once

#include "platform/ui/form.h"
#include "qrngis/overlay/clip.h"
#include "qrngis/overlay/layer_list.h"
#include "qrngis/workspace/workspace.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;

namespace qrngis {

class TfrmClip : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmClip(Workspace& workspace);

private:
    void FormShow() override;
    void FormClose() override;

    void showMode();
    void cbxMultiLayerClick();
    void bbtnAddLayerClick();
    void bbtnRemoveLayerClick();
    void btnDialogSaveClick();
    void btnRunClick();
    /// Null, after a message, when the controls don't make a run.
    const mappack::TGIS_LayerVector* checkedClippingLayer() const;
    void clipAndDeliver(const mappack::TGIS_LayerVector& input, const ClippingUnion& clipping);
    std::optional<QString> outputPath(const QString& resultName) const;

    Workspace& workspace_;
    LayerList* cmbInputLayer;
    QListWidget* lbxInputLayers;
    QPushButton* bbtnAddLayer;
    QPushButton* bbtnRemoveLayer;
    QCheckBox* cbxInputOnlySelected;
    QCheckBox* cbxMultiLayer;
    LayerList* cmbClippingLayer;
    QCheckBox* cbxClippingOnlySelected;
    QCheckBox* cbxSave;
    QLineEdit* edtPath;
    QGroupBox* gbxInputLayers;
    QGroupBox* gbxOutput;
};

}  // namespace qrngis
