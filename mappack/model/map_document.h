#pragma once

#include <QObject>

#include "mappack/model/hierarchy.h"
#include "mappack/model/layer_vector.h"

namespace mappack {

/// A map without a window: its layers, their groups and the coordinate system they are shown in.
/// "mappack/formats/project.h" opens and saves one.
class MapDocument : public QObject {
    Q_OBJECT

public:
    /// In drawing order: the first is at the bottom, the last on top.
    const std::vector<std::shared_ptr<Layer>>& layers() const { return layers_; }
    std::vector<TGIS_LayerVector*> vectorLayers() const;
    bool isEmpty() const { return layers_.empty(); }

    /// By name, in any case; null if there is none.
    Layer* find(const QString& name) const;
    TGIS_LayerVector* findVector(const QString& name) const { return dynamic_cast<TGIS_LayerVector*>(find(name)); }
    /// The position in `layers()`, or -1.
    int indexOf(const Layer* layer) const;

    /// Puts the layer on top. A name that is taken gets "_2", "_3" ... appended. A map without a coordinate system
    /// takes the layer's. Colours that its style leaves open are chosen.
    template <std::derived_from<Layer> Kind>
    Kind& add(std::shared_ptr<Kind> layer) {
        addLayer(layer);
        return *layer;
    }
    template <std::derived_from<Layer> Kind>
    Kind& add(std::unique_ptr<Kind> layer) {
        return add(std::shared_ptr<Kind>(std::move(layer)));
    }
    /// False if there is no layer of that name.
    bool remove(const QString& name);
    /// Back to an empty map without groups, coordinate system or project.
    void close();

    /// 0 is the top layer.
    int zOrder(const Layer& layer) const;
    /// Anything below 0 means the top, anything too large the bottom.
    void setZOrder(const Layer& layer, int zOrder);

    const Hierarchy& hierarchy() const { return hierarchy_; }
    void setHierarchy(Hierarchy hierarchy);
    /// See `Hierarchy::ParseHierarchy`.
    void ParseHierarchy(const QStringList& lines, bool replace);
    /// See `Hierarchy::addLayer`.
    void addToGroup(const QString& group, const Layer& layer);

    const CoordinateSystem& coordinateSystem() const { return system_; }
    void setCoordinateSystem(const CoordinateSystem& system);

    /// Of all layers, in the map's coordinate system.
    Extent extent() const;
    /// For each vector layer from the top down, visible or not, its shapes within `tolerance` of `point`, the nearest
    /// first. Both are in the map's coordinate system.
    std::vector<Shape> locate(Point point, double tolerance) const;

    /// Saves every modified layer that has a file. A failure does not keep the others from being saved; one `Error`
    /// then tells of them all.
    void saveAll();

    /// The project file last opened or saved; empty if there is none.
    const QString& projectPath() const { return projectPath_; }
    void setProjectPath(const QString& path) { projectPath_ = path; }

signals:
    /// Layers were added, removed or reordered. A removed one is destroyed only after this signal.
    void layersChanged();
    /// Passes on `Layer::changed`.
    void layerChanged(mappack::Layer* layer);
    void hierarchyChanged();
    void coordinateSystemChanged(const mappack::CoordinateSystem& previous);

private:
    void addLayer(std::shared_ptr<Layer> layer);

    std::vector<std::shared_ptr<Layer>> layers_;
    Hierarchy hierarchy_;
    CoordinateSystem system_;
    QString projectPath_;
    int layersTaken_ = 0;
};

}  // namespace mappack
