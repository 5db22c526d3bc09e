#pragma once

#include "platform/ui/form.h"
#include "qrngis/filetools/point_shapefile.h"
#include "qrngis/workspace/workspace.h"

class QLineEdit;
class QProgressBar;

namespace qrngis {

class TfrmCreatePointShapeFile : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmCreatePointShapeFile(Workspace& workspace);

private:
    void BitBtn1Click();
    void bbtnReadClick();
    void build(const PointTableRequest& request);

    Workspace& workspace_;
    QLineEdit* editInput;
    QLineEdit* editOutput;
    QLineEdit* editLatCol;
    QLineEdit* editLonCol;
    QProgressBar* ProgressBar1;
};

}  // namespace qrngis
