#include "mappack/model/map_document.h"

#include <ranges>
#include <utility>

#include "mappack/model/error.h"

namespace mappack {

std::vector<TGIS_LayerVector*> MapDocument::vectorLayers() const {
    std::vector<TGIS_LayerVector*> result;
    for (const auto& layer : layers_) {
        if (auto* vector = dynamic_cast<TGIS_LayerVector*>(layer.get())) result.push_back(vector);
    }
    return result;
}

Layer* MapDocument::find(const QString& name) const {
    const auto found = std::ranges::find_if(
        layers_, [&](const auto& layer) { return layer->name().compare(name, Qt::CaseInsensitive) == 0; });
    return found == layers_.end() ? nullptr : found->get();
}

int MapDocument::indexOf(const Layer* layer) const {
    const auto found = std::ranges::find_if(layers_, [&](const auto& own) { return own.get() == layer; });
    return found == layers_.end() ? -1 : static_cast<int>(found - layers_.begin());
}

void MapDocument::addLayer(std::shared_ptr<Layer> layer) {
    if (indexOf(layer.get()) >= 0) return;
    const QString wanted = layer->name();
    for (int n = 2; find(layer->name()); ++n) layer->setName(wanted + '_' + QString::number(n));
    layer->editStyle([&](Style& style) { chooseMissingColors(style, layersTaken_++); });

    if (!system_.isKnown()) setCoordinateSystem(layer->coordinateSystem());
    connect(layer.get(), &Layer::changed, this, [this, source = layer.get()] { emit layerChanged(source); });
    layers_.push_back(std::move(layer));
    emit layersChanged();
}

bool MapDocument::remove(const QString& name) {
    const int index = indexOf(find(name));
    if (index < 0) return false;
    const std::shared_ptr<Layer> removed = layers_[index];
    removed->disconnect(this);
    layers_.erase(layers_.begin() + index);
    hierarchy_.removeLayer(removed->name());
    emit layersChanged();
    return true;
}

void MapDocument::close() {
    const auto removed = std::exchange(layers_, {});
    for (const auto& layer : removed) layer->disconnect(this);
    projectPath_.clear();
    layersTaken_ = 0;
    emit layersChanged();
    setHierarchy({});
    setCoordinateSystem({});
}

int MapDocument::zOrder(const Layer& layer) const {
    const int index = indexOf(&layer);
    if (index < 0) throw Error(QString("The layer \"%1\" is not in the map.").arg(layer.name()));
    return static_cast<int>(layers_.size()) - 1 - index;
}

void MapDocument::setZOrder(const Layer& layer, int zOrder) {
    const int top = static_cast<int>(layers_.size()) - 1;
    const int from = top - this->zOrder(layer);
    const int to = top - std::clamp(zOrder, 0, top);
    if (from == to) return;
    std::shared_ptr<Layer> moved = std::move(layers_[from]);
    layers_.erase(layers_.begin() + from);
    layers_.insert(layers_.begin() + to, std::move(moved));
    emit layersChanged();
}

void MapDocument::setHierarchy(Hierarchy hierarchy) {
    if (hierarchy == hierarchy_) return;
    hierarchy_ = std::move(hierarchy);
    emit hierarchyChanged();
}

void MapDocument::ParseHierarchy(const QStringList& lines, bool replace) {
    hierarchy_.ParseHierarchy(lines, replace);
    emit hierarchyChanged();
}

void MapDocument::addToGroup(const QString& group, const Layer& layer) {
    hierarchy_.addLayer(group, layer.name());
    emit hierarchyChanged();
}

void MapDocument::setCoordinateSystem(const CoordinateSystem& system) {
    const CoordinateSystem previous = std::exchange(system_, system);
    if (previous != system_) emit coordinateSystemChanged(previous);
}

Extent MapDocument::extent() const {
    Extent all;
    for (const auto& layer : layers_) all.include(layer->extentIn(system_));
    return all;
}

std::vector<Shape> MapDocument::locate(Point point, double tolerance) const {
    std::vector<Shape> shapes;
    const std::vector<TGIS_LayerVector*> bottomUp = vectorLayers();
    for (TGIS_LayerVector* layer : std::views::reverse(bottomUp)) {
        for (const Uid uid : layer->locateAll(point, tolerance, system_)) shapes.push_back(layer->shape(uid));
    }
    return shapes;
}

void MapDocument::saveAll() {
    QStringList failures;
    for (const auto& layer : std::vector(layers_)) {
        try {
            if (layer->isModified()) layer->save();
        } catch (const std::exception& failure) {
            failures << failure.what();
        }
    }
    if (!failures.isEmpty()) throw Error(failures.join('\n'));
}

}  // namespace mappack
