#pragma once

#include <QPointer>
#include <QTreeWidgetItem>

#include "mappack/model/color_ramp.h"
#include "mappack/model/hierarchy.h"
#include "mappack/model/layer.h"

namespace mappack {

/// The size of the legend's symbols.
struct SwatchSize {
    QSize size;
    double pixelRatio = 1;

    friend bool operator==(const SwatchSize&, const SwatchSize&) = default;
};

/// A layer's line in the legend, with a child for each class or ramp colour.
class LayerItem : public QTreeWidgetItem {
public:
    LayerItem(QTreeWidgetItem& parent, Layer& layer);

    /// Null once the layer is gone.
    Layer* layer() const { return layer_; }
    /// Catches up with the layer. It is cheap when nothing that it shows has changed.
    void show(const SwatchSize& swatchSize);

private:
    /// All that the symbols depend on.
    struct Look {
        Style style;
        ShapeType type = ShapeType::Unknown;
        std::optional<ColorRamp> ramp;
        SwatchSize swatchSize;

        friend bool operator==(const Look&, const Look&) = default;
    };

    void showShapes(const Look& look);
    void showPixels(const Look& look);
    QTreeWidgetItem& addEntry(const QString& text, const QImage& symbol);

    QPointer<Layer> layer_;
    std::optional<Look> look_;
};

/// A group's line in the legend.
class GroupItem : public QTreeWidgetItem {
public:
    /// `path` holds the group's position among its siblings, after those of the groups around it.
    GroupItem(QTreeWidgetItem& parent, const HierarchyGroup& group, QList<int> path);

    /// This item's group in a copy of the hierarchy that it was made from.
    HierarchyGroup& groupIn(Hierarchy& hierarchy) const;

private:
    QList<int> path_;
};

/// `item` or the nearest of its ancestors that is an `Item`; null if there is none.
template <class Item>
Item* enclosing(QTreeWidgetItem* item) {
    while (item && !dynamic_cast<Item*>(item)) item = item->parent();
    return static_cast<Item*>(item);
}

}  // namespace mappack
