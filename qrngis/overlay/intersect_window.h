#pragma once

#include "platform/ui/form.h"
#include "qrngis/overlay/layer_list.h"
#include "qrngis/workspace/workspace.h"

class QCheckBox;
class QLineEdit;

namespace qrngis {

class TfrmIntersect : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmIntersect(Workspace& workspace);

private:
    void FormShow() override;
    void fillOutputTypes();
    void cmbInputLayerChange();
    void cmbOverlayLayerChange();
    /// Why the controls don't make a run; null when they do.
    const char* refusal() const;
    void btnRunClick();

    Workspace& workspace_;
    LayerList* cmbInputLayer;
    QCheckBox* cbxInputOnlySelected;
    LayerList* cmbOverlayLayer;
    QCheckBox* cbxOverlayOnlySelected;
    QComboBox* cmbOutputType;
    QCheckBox* cbxSave;
    QLineEdit* edtPath;
    QCheckBox* ckOverwrite;
};

}  // namespace qrngis
