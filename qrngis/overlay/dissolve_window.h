#pragma once

#include <QPointer>

#include "platform/ui/form.h"
#include "qrngis/overlay/dissolve.h"
#include "qrngis/workspace/workspace.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace qrngis {

class TfrmDissolve : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmDissolve(Workspace& workspace);

    /// Shows the window for the layer that the legend has selected, or says that there is none.
    void presentForCurrentLayer();

private:
    void takeSource(mappack::TGIS_LayerVector& source);
    void ckSelectAllClick(bool checked);
    DissolveRequest readRequest() const;
    void bbtnStartClick();

    Workspace& workspace_;
    QPointer<mappack::TGIS_LayerVector> source_;
    QLabel* lblSourceLayer2;
    QComboBox* cbUnionField;
    QListWidget* clbFieldsToSum;
    QLineEdit* edtResultLayer;
    QProgressBar* ProgressBar1;  ///< Collecting the values.
    QProgressBar* ProgressBar2;  ///< Merging the groups.
};

}  // namespace qrngis
