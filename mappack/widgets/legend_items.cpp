#include "mappack/widgets/legend_items.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "mappack/model/layer_pixel.h"
#include "mappack/model/layer_vector.h"
#include "mappack/render/symbols.h"

namespace mappack {
namespace {

QIcon iconOf(const QImage& symbol) {
    const QPixmap pixmap = QPixmap::fromImage(symbol);
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

/// Upright stripes of the colours, side by side.
QImage stripes(const std::vector<QColor>& colors, const SwatchSize& swatchSize) {
    QImage image(swatchSize.size * swatchSize.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF box = QRectF(image.rect()).adjusted(1, 1, -1, -1);
    const double step = box.width() / double(colors.size());
    QPainter painter(&image);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        painter.fillRect(box.adjusted(step * double(i), 0, 0, 0), colors[i]);
    }
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.end();
    image.setDevicePixelRatio(swatchSize.pixelRatio);
    return image;
}

bool showsLegend(const Style& style, SymbolKind kind) {
    if (kind == SymbolKind::Area) return style.area.showLegend;
    return kind == SymbolKind::Line ? style.line.showLegend : style.marker.showLegend;
}

QString shortNumber(double value) {
    return std::abs(value) >= 1000 ? QString::number(value, 'f', 0) : QString::number(value, 'g', 3);
}

}  // namespace

LayerItem::LayerItem(QTreeWidgetItem& parent, Layer& layer) : QTreeWidgetItem(&parent), layer_(&layer) {
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
}

void LayerItem::show(const SwatchSize& swatchSize) {
    if (!layer_) return;
    setText(0, layer_->caption());
    setToolTip(0, layer_->path());
    setCheckState(0, layer_->isVisible() ? Qt::Checked : Qt::Unchecked);

    Look look{.style = layer_->style(), .swatchSize = swatchSize};
    const auto* shapes = dynamic_cast<const TGIS_LayerVector*>(layer_.data());
    if (shapes) look.type = shapes->defaultShapeType();
    if (const auto* grid = dynamic_cast<const GridLayer*>(layer_.data())) look.ramp = grid->ramp();
    if (look == look_) return;
    look_ = look;
    qDeleteAll(takeChildren());
    shapes ? showShapes(look) : showPixels(look);
    setExpanded(layer_->isExpanded());
}

void LayerItem::showShapes(const Look& look) {
    const SymbolKind kind = symbolKindOf(look.type);
    if (!showsLegend(look.style, kind)) return setIcon(0, {});
    const auto symbol = [&](int valueClass) {
        return swatch(look.style, kind, look.swatchSize.size, look.swatchSize.pixelRatio, valueClass);
    };
    const Classification& classification = look.style.classification;
    if (classification.isEmpty()) return setIcon(0, iconOf(symbol(-1)));

    QFont italic;
    italic.setItalic(true);
    addEntry(classification.title.isEmpty() ? classification.field : classification.title, {}).setFont(0, italic);
    std::vector<QColor> colors;
    for (int i = 0; i < std::ssize(classification.classes); ++i) {
        addEntry(classification.captionOf(i), symbol(i));
        colors.push_back(classification.classes[i].color);
    }
    setIcon(0, iconOf(stripes(colors, look.swatchSize)));
}

void LayerItem::showPixels(const Look& look) {
    std::vector<QColor> colors;
    if (look.ramp) {
        for (const double value : look.ramp->legendValues()) {
            colors.emplace_back(look.ramp->colorOf(value));
            addEntry(shortNumber(value), stripes({colors.back()}, look.swatchSize));
        }
    } else {
        colors = {QColor(0x9ec5e8), QColor(0xe6dcb4), QColor(0x9cc48a)};
    }
    setIcon(0, iconOf(stripes(colors, look.swatchSize)));
}

QTreeWidgetItem& LayerItem::addEntry(const QString& text, const QImage& symbol) {
    auto* entry = new QTreeWidgetItem(this, {text});
    entry->setFlags(Qt::ItemIsEnabled);
    if (!symbol.isNull()) entry->setIcon(0, iconOf(symbol));
    return *entry;
}

GroupItem::GroupItem(QTreeWidgetItem& parent, const HierarchyGroup& group, QList<int> path)
    : QTreeWidgetItem(&parent, {group.name}), path_(std::move(path)) {
    setFlags(Qt::ItemIsEnabled);
    setIcon(0, QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    setExpanded(group.expanded);
}

HierarchyGroup& GroupItem::groupIn(Hierarchy& hierarchy) const {
    HierarchyGroup* group = &hierarchy.groups.at(path_.front());
    for (const int position : path_.mid(1)) group = &group->groups.at(position);
    return *group;
}

}  // namespace mappack
