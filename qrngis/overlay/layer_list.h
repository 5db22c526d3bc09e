#pragma once

#include <QComboBox>

#include "mappack/model/map_document.h"

namespace qrngis {

/// False for the program's own working layers, whose names begin with "_".
bool isOffered(const mappack::Layer& layer);

/// The names of the vector layers that the legend shows, from the top down. While its window shows, it follows the map
/// and keeps its choice as long as that layer is there.
class LayerList : public QComboBox {
    Q_OBJECT

public:
    explicit LayerList(const mappack::MapDocument& map);

    void fill();
    /// Null when there is none.
    mappack::TGIS_LayerVector* layer() const { return count() > 0 ? map_.findVector(currentText()) : nullptr; }

signals:
    /// Another layer became the chosen one.
    void layerChosen();

private:
    const mappack::MapDocument& map_;
};

}  // namespace qrngis
