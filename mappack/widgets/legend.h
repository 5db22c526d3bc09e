#pragma once

#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include "mappack/model/map_document.h"

namespace mappack {

class LayerItem;

/// Lists the layers of a map with their symbols, the top one first, and follows the map by itself.
///
/// The user selects a layer, ticks it to show it, unfolds it, drags it to another place or group, and double-clicks it
/// for its properties. For a context menu use `setContextMenuPolicy` as with any widget.
class Legend : public QTreeWidget {
    Q_OBJECT

public:
    enum class Mode {
        Layers,
        Groups,  ///< The map's groups, each with its layers in reverse drawing order, and then the other layers.
    };

    /// The legend is empty once `map` is gone.
    Legend(MapDocument& map, Mode mode, QWidget* parent = nullptr);

    /// Null when none is selected, and once the selected one has left the map.
    Layer* currentLayer() const { return current_; }
    /// Null, or a layer that is not in the map, selects none.
    void setCurrentLayer(Layer* layer);

    /// Sizes text and symbols: 1 is the usual size.
    void setGuiScale(double scale);

    /// Shows changes to the layers now rather than when control next returns to the event loop.
    void refresh();

signals:
    /// After every left click, on a layer or not, once the selection has followed it.
    void legendClicked();
    void currentLayerChanged(mappack::Layer* layer);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Where a dragged layer would land.
    struct Drop {
        QTreeWidgetItem* item = nullptr;
        bool below = false;
        bool joinsGroup = false;
    };

    void rebuild();
    void addGroups(QTreeWidgetItem& parent, const std::vector<HierarchyGroup>& groups, const QList<int>& path);
    void addLayers(QTreeWidgetItem& parent, const std::function<bool(const Layer&)>& belongs);
    void showLayers();
    void showCurrent();
    void takeSelection();
    void takeTick(QTreeWidgetItem* item);
    void takeExpansion(QTreeWidgetItem* item);
    Layer* layerAt(QPoint position) const;
    Drop dropAt(QPoint position) const;
    void moveLayer(Layer& layer, const Drop& drop);

    QPointer<MapDocument> map_;
    Mode mode_;
    QPointer<Layer> current_;
    std::vector<LayerItem*> layerItems_;
    bool updating_ = false;
    QTimer refreshTimer_;
    QPointer<Layer> pressed_;
    QPoint pressPosition_;
    std::optional<QPoint> dragPosition_;
};

}  // namespace mappack
