#pragma once

#include "qrngis/geocoding/geocoding_service.h"
#include "qrngis/workspace/scratch_layers.h"

// The layers into which geocoded places go. Each point is converted to its layer's coordinate system.

namespace qrngis {

// The address search

enum class EarlierPoints { Discard, Keep };

/// Adds the point to "_FindAddress", with the GEOID of the shape of `geoidLayer` (which may be null) that it lies in.
void AddGeocodedPoint(Workspace& workspace, const T_GeocodeResult& result, EarlierPoints earlier,
                      const TGIS_LayerVector* geoidLayer);

// Address lists

/// An empty layer in memory with the fields of a geocoded list.
std::unique_ptr<TGIS_LayerVector> newListLayer(const mappack::CoordinateSystem& system);

/// The extra text is the row's identifier, which is kept if it is a number. False, and no point, when the place lies
/// outside the layer's coordinate system.
bool addListPoint(TGIS_LayerVector& layer, const T_GeocodeResult& result);

/// Writes the layer in place of any shapefile of that name, all or nothing, and opens what it wrote.
std::shared_ptr<TGIS_LayerVector> saveListLayer(const TGIS_LayerVector& layer, const os::Path& shapefile);

// Places that a model named

struct T_AIPlace {
    QString name;
    LatLon place;  ///< 0, 0 when it was not found.

    bool isLocated() const { return place.latitude != 0 && place.longitude != 0; }
};

/// Adds the located places to the scratch layer of that name, and returns the number of new points.
int addPlaces(Workspace& workspace, const QString& layerName, const std::vector<T_AIPlace>& places);

}  // namespace qrngis
