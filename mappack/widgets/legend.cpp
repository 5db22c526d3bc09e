#include "mappack/widgets/legend.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <ranges>

#include "mappack/widgets/dialogs.h"
#include "mappack/widgets/legend_items.h"

namespace mappack {
namespace {

constexpr QSize kSwatchSize(24, 18);
constexpr int kIndentation = 16;

/// Some styles make the line with the keyboard focus look selected, which here would mean the current layer.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected)) option->state &= ~QStyle::State_HasFocus;
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) +
               QSize(0, index.data(Qt::CheckStateRole).isValid() ? 4 : 0);
    }
};

}  // namespace

Legend::Legend(MapDocument& map, Mode mode, QWidget* parent) : QTreeWidget(parent), map_(&map), mode_(mode) {
    setItemDelegate(new LineDelegate(this));
    setHeaderHidden(true);
    // Long names scroll rather than lose their ends; short ones still highlight the whole line.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setExpandsOnDoubleClick(false);
    setVerticalScrollMode(ScrollPerPixel);
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &Legend::refresh);
    connect(&map, &MapDocument::layersChanged, this, &Legend::rebuild);
    connect(&map, &QObject::destroyed, this, [this] {
        const QScopedValueRollback updating(updating_, true);
        layerItems_.clear();
        clear();
    });
    connect(&map, &MapDocument::hierarchyChanged, this, [this] {
        if (mode_ == Mode::Groups && !updating_) rebuild();
    });
    connect(&map, &MapDocument::layerChanged, this, [this] {
        if (!refreshTimer_.isActive()) refreshTimer_.start();
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, &Legend::takeSelection);
    connect(this, &QTreeWidget::itemChanged, this, &Legend::takeTick);
    connect(this, &QTreeWidget::itemExpanded, this, &Legend::takeExpansion);
    connect(this, &QTreeWidget::itemCollapsed, this, &Legend::takeExpansion);
    setGuiScale(1);
}

void Legend::setCurrentLayer(Layer* layer) {
    if (!map_ || map_->indexOf(layer) < 0) layer = nullptr;
    const bool changed = current_ != layer;
    current_ = layer;
    showCurrent();
    if (changed) emit currentLayerChanged(layer);
}

void Legend::setGuiScale(double scale) {
    QFont scaled = QApplication::font(this);
    if (scaled.pointSizeF() > 0) {
        scaled.setPointSizeF(scaled.pointSizeF() * scale);
    } else {
        scaled.setPixelSize(qRound(scaled.pixelSize() * scale));
    }
    setFont(scaled);
    setIconSize(kSwatchSize * scale);
    setIndentation(qRound(kIndentation * std::max(scale, 1.0)));
    rebuild();
}

void Legend::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    header()->setMinimumSectionSize(viewport()->width());
}

void Legend::refresh() {
    if (!map_) return;
    const auto listed = std::ranges::count_if(map_->layers(), std::not_fn(&Layer::isHiddenFromLegend));
    const auto isStale = [](const LayerItem* item) { return !item->layer() || item->layer()->isHiddenFromLegend(); };
    if (listed != std::ssize(layerItems_) || std::ranges::any_of(layerItems_, isStale)) return rebuild();
    showLayers();
}

void Legend::rebuild() {
    if (!map_) return;
    const int scrolled = verticalScrollBar()->value();
    {
        const QScopedValueRollback updating(updating_, true);
        layerItems_.clear();
        clear();
        const Hierarchy& hierarchy = map_->hierarchy();
        if (mode_ == Mode::Groups) addGroups(*invisibleRootItem(), hierarchy.groups, {});
        addLayers(*invisibleRootItem(),
                  [&](const Layer& layer) { return mode_ == Mode::Layers || !hierarchy.containsLayer(layer.name()); });
    }
    showLayers();
    setCurrentLayer(current_);
    verticalScrollBar()->setValue(scrolled);
}

void Legend::addGroups(QTreeWidgetItem& parent, const std::vector<HierarchyGroup>& groups, const QList<int>& path) {
    for (int i = 0; i < std::ssize(groups); ++i) {
        const HierarchyGroup& group = groups[i];
        auto* item = new GroupItem(parent, group, path + QList{i});
        addGroups(*item, group.groups, path + QList{i});
        addLayers(*item, [&](const Layer& layer) { return group.layers.contains(layer.name(), Qt::CaseInsensitive); });
    }
}

void Legend::addLayers(QTreeWidgetItem& parent, const std::function<bool(const Layer&)>& belongs) {
    for (const auto& layer : map_->layers() | std::views::reverse) {
        if (!layer->isHiddenFromLegend() && belongs(*layer)) layerItems_.push_back(new LayerItem(parent, *layer));
    }
}

void Legend::showLayers() {
    const QScopedValueRollback updating(updating_, true);
    for (LayerItem* item : layerItems_) item->show({iconSize(), devicePixelRatioF()});
}

void Legend::showCurrent() {
    const QScopedValueRollback updating(updating_, true);
    const auto found = std::ranges::find(layerItems_, current_.data(), &LayerItem::layer);
    if (found == layerItems_.end()) return selectionModel()->clear();
    if (!(*found)->isSelected()) setCurrentItem(*found, 0, QItemSelectionModel::ClearAndSelect);
}

// The keyboard may move over lines that are no layers; the current layer then stays as it is.
void Legend::takeSelection() {
    if (updating_) return;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty()) return setCurrentLayer(enclosing<LayerItem>(selected.front())->layer());
    const QScopedValueRollback updating(updating_, true);
    for (LayerItem* item : layerItems_) item->setSelected(item->layer() == current_);
}

void Legend::takeTick(QTreeWidgetItem* item) {
    const auto* layerItem = dynamic_cast<LayerItem*>(item);
    if (!updating_ && layerItem && layerItem->layer())
        layerItem->layer()->setVisible(item->checkState(0) == Qt::Checked);
}

void Legend::takeExpansion(QTreeWidgetItem* item) {
    if (updating_ || !map_) return;
    if (const auto* group = dynamic_cast<GroupItem*>(item)) {
        const QScopedValueRollback updating(updating_, true);
        Hierarchy hierarchy = map_->hierarchy();
        group->groupIn(hierarchy).expanded = item->isExpanded();
        map_->setHierarchy(std::move(hierarchy));
    } else if (Layer* layer = enclosing<LayerItem>(item)->layer()) {
        layer->setExpanded(item->isExpanded());
    }
}

Layer* Legend::layerAt(QPoint position) const {
    const LayerItem* item = enclosing<LayerItem>(itemAt(position));
    return item ? item->layer() : nullptr;
}

void Legend::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    pressPosition_ = event->pos();
    Layer* layer = layerAt(event->pos());
    pressed_ = event->button() == Qt::LeftButton ? layer : nullptr;
    const bool onUnfolder = event->pos().x() < visualItemRect(itemAt(event->pos())).left();
    if (layer && !onUnfolder) setCurrentLayer(layer);
}

void Legend::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return QTreeWidget::mouseMoveEvent(event);
    const bool farEnough = (event->pos() - pressPosition_).manhattanLength() >= QApplication::startDragDistance();
    if (!pressed_ || !(dragPosition_ || farEnough)) return;
    dragPosition_ = event->pos();
    const int beyond = event->pos().y() - std::clamp(event->pos().y(), 0, viewport()->height());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + beyond);
    viewport()->update();
}

void Legend::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QTreeWidget::mouseReleaseEvent(event);
    if (std::exchange(dragPosition_, std::nullopt)) {
        viewport()->update();
        if (pressed_ && map_) moveLayer(*pressed_, dropAt(event->pos()));
    } else {
        QTreeWidget::mouseReleaseEvent(event);
    }
    pressed_ = nullptr;
    emit legendClicked();
}

void Legend::mouseDoubleClickEvent(QMouseEvent* event) {
    Layer* layer = layerAt(event->pos());
    const int controls = visualItemRect(itemAt(event->pos())).left() + style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                         2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2;
    if (!layer || event->button() != Qt::LeftButton || event->pos().x() < controls) return mousePressEvent(event);
    editLayerProperties(*layer, this);
}

Legend::Drop Legend::dropAt(QPoint position) const {
    QTreeWidgetItem* item = itemAt(viewport()->width() / 2, std::max(position.y(), 0));
    if (!item) return {topLevelItem(topLevelItemCount() - 1), true, false};
    LayerItem* layerItem = enclosing<LayerItem>(item);
    if (!layerItem) return {item, true, true};
    return {layerItem, item != layerItem || position.y() > visualItemRect(item).center().y(), true};
}

void Legend::moveLayer(Layer& layer, const Drop& drop) {
    const auto* neighbourItem = dynamic_cast<LayerItem*>(drop.item);
    const Layer* neighbour = neighbourItem ? neighbourItem->layer() : nullptr;
    if (neighbour == &layer) return;
    if (mode_ == Mode::Groups) {
        Hierarchy hierarchy = map_->hierarchy();
        hierarchy.removeLayer(layer.name());
        const GroupItem* group = drop.joinsGroup ? enclosing<GroupItem>(drop.item) : nullptr;
        if (group) group->groupIn(hierarchy).layers << layer.name();
        map_->setHierarchy(std::move(hierarchy));
    }
    if (!neighbour) return;
    const int target = map_->zOrder(*neighbour) + drop.below;
    map_->setZOrder(layer, target - (map_->zOrder(layer) < target));
}

void Legend::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    if (!dragPosition_) return;
    const Drop drop = dropAt(*dragPosition_);
    const QTreeWidgetItem* last = drop.item;
    const bool intoGroup = drop.joinsGroup && dynamic_cast<GroupItem*>(drop.item);
    while (last && !intoGroup && last->isExpanded() && last->childCount() > 0)
        last = last->child(last->childCount() - 1);
    const QRect box = visualItemRect(drop.item);
    const int y = drop.below ? visualItemRect(last).bottom() : box.top();
    QPainter painter(viewport());
    painter.fillRect(box.left() + (intoGroup ? indentation() : 0), y, viewport()->width(), 2, palette().highlight());
}

}  // namespace mappack
