#include "qrngis/overlay/layer_list.h"

#include "platform/ui/application.h"

namespace qrngis {

bool isOffered(const mappack::Layer& layer) { return !layer.name().startsWith('_'); }

LayerList::LayerList(const mappack::MapDocument& map) : map_(map) {
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(28);
    connect(this, &QComboBox::currentIndexChanged, this, &LayerList::layerChosen);
    ui::on(&map, &mappack::MapDocument::layersChanged, this, [this] {
        if (isVisible()) fill();
    });
}

void LayerList::fill() {
    const QString chosen = currentText();
    {
        const QSignalBlocker quiet(this);
        clear();
        for (const mappack::TGIS_LayerVector* each : map_.vectorLayers())
            if (isOffered(*each) && !each->isHiddenFromLegend()) insertItem(0, each->name());
        setCurrentIndex(std::max(findText(chosen), 0));
    }
    setToolTip(count() > 0 ? "" : "Add vector layer to project!");
    if (currentText() != chosen) emit layerChosen();
}

}  // namespace qrngis
