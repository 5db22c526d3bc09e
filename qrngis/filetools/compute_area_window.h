#pragma once

#include "platform/ui/form.h"
#include "qrngis/workspace/workspace.h"

class QLineEdit;

namespace qrngis {

class TfrmComputeArea : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmComputeArea(Workspace& workspace);

private:
    void bbtnSelectShapeFileClick();
    void bbtnSelectOutputDirClick();
    void bbtnStartClick();

    Workspace& workspace_;
    QLineEdit* editShapeFname;
    QLineEdit* editOutDir;
    QLineEdit* editEPSG;
    QLineEdit* editComputeArea;
};

}  // namespace qrngis
