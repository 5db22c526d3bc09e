#pragma once

#include <QPointer>

#include "platform/ui/form.h"
#include "qrngis/workspace/workspace.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {
class RadioGroup;
}

namespace qrngis {

/// Finds a shape by the value of one field, and zooms to it.
class TfrmSearch : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmSearch(Workspace& workspace);

private:
    void FormShow() override;
    /// Null when there is none, or it has left the map.
    mappack::TGIS_LayerVector* chosenLayer() const;
    void cbLayerChange();
    void btnSearchClick();

    Workspace& workspace_;
    QList<QPointer<mappack::TGIS_LayerVector>> layers_;  ///< One for each entry of `cbLayer`.
    QComboBox* cbLayer;
    QComboBox* cbField;
    QComboBox* cbOperation;
    QLineEdit* eValue;
    ui::RadioGroup* rgExtent;
    QPushButton* btnSearch;
    ui::StatusBar* stsBar;
};

}  // namespace qrngis
