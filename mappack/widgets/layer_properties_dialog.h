#pragma once

#include <QPointer>

#include "mappack/model/layer_vector.h"
#include "platform/ui/form.h"

class QGroupBox;
class QLineEdit;

namespace mappack {

/// Edits a copy of a layer's caption and style, and gives it to the layer on OK and Apply.
class LayerPropertiesDialog : public ui::Form {
    Q_OBJECT

public:
    LayerPropertiesDialog(Layer& layer, QWidget* owner);

private:
    QGroupBox* areaGroup();
    QGroupBox* lineGroup();
    QGroupBox* markerGroup();
    QGroupBox* labelGroup(const TGIS_LayerVector& layer);
    QWidget* classesBox();
    void apply();

    QPointer<Layer> layer_;
    Style style_;
    bool keepClasses_ = true;
    QLineEdit* editCaption_;
};

}  // namespace mappack
