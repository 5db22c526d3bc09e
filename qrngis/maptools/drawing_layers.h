#pragma once

#include "mappack/model/map_document.h"

// The layers that the shape editor makes, and the shapes drawn into them.

namespace qrngis {

/// Whether a layer of that name accepts drawn shapes.
inline bool isDrawingLayerName(const QString& name) { return name.startsWith("$$"); }

/// In any case.
bool LayerNameExists(const mappack::MapDocument& map, const QString& name);
/// `prefix` with the lowest number from 1 that makes a free name.
QString MakeUniqueLayerName(const mappack::MapDocument& map, const QString& prefix);

/// What the user gives every new shape. A blank field name gives nothing.
struct Attribute {
    QString field;
    QString value;
};

/// Adds those of "geoid", "latitude", "longitude" and `nameField` that the layer lacks.
void EnsureGeoFields(mappack::TGIS_LayerVector& layer, const QString& nameField);

// These take points in the map's coordinate system. They throw when the map has no drawing layer of that name, or when
// the value doesn't suit its field; the shape then stays, without the value.

void CreatePoint(const mappack::MapDocument& map, const QString& layerName, const Attribute& attribute,
                 mappack::Point point);
void SaveNewLine(const mappack::MapDocument& map, const QString& layerName, const Attribute& attribute,
                 const std::vector<mappack::Point>& vertices);
/// The ring is closed. It gets attributes only if both the field name and the value are given.
void SaveNewPolygon(const mappack::MapDocument& map, const QString& layerName, const Attribute& attribute,
                    const std::vector<mappack::Point>& vertices);

}  // namespace qrngis
