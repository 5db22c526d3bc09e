#pragma once

#include <QStringList>
#include <unordered_set>

#include "mappack/model/layer_vector.h"

// Which geographies an area selects. A geography is known by its key, and each key is selected once.

namespace qrngis {

/// The field in which a copy keeps the key of its original.
inline constexpr const char* copyKeyField = "_key";

/// "GEOID" if the layer has such a field, else "GIS_UID".
QString keyFieldOf(const mappack::TGIS_LayerVector& layer);

/// How many units of `system` the distance spans eastward from `centre`.
double radiusInMapUnits(const mappack::CoordinateSystem& system, mappack::Point centre, double kilometres);

/// The axis-parallel square with that half side; empty for a half side of 0.
mappack::Geometry squareAround(mappack::Point centre, double halfSide);
/// A circle of 128 points; empty for a radius of 0.
mappack::Geometry circleAround(mappack::Point centre, double radius);

/// The keys selected so far.
class SelectedKeys {
public:
    SelectedKeys() = default;
    /// Those of a layer of copies.
    explicit SelectedKeys(const mappack::TGIS_LayerVector& copies);

    /// Adds the keys of the shapes whose interior meets that of `area`, which is in `system`. Returns the shapes whose
    /// key was new, in layer order.
    std::vector<mappack::Uid> select(const mappack::TGIS_LayerVector& layer, mappack::GeometryView area,
                                     const mappack::CoordinateSystem& system);

private:
    bool KeyExistsInLayer(const std::string& key) const { return keys_.contains(key); }

    std::unordered_set<std::string> keys_;
};

/// Copies the shapes of `layer` that meet `area`, which is in `system`, unless `copies` has their key already.
void copyShapesMeeting(mappack::TGIS_LayerVector& copies, const mappack::TGIS_LayerVector& layer,
                       mappack::GeometryView area, const mappack::CoordinateSystem& system);

/// In the order in which the copies were made.
QStringList keysOf(const mappack::TGIS_LayerVector& copies);

}  // namespace qrngis
