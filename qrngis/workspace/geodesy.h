#pragma once

#include "mappack/model/coordinate_system.h"

namespace qrngis {

/// A place in WGS 84, in degrees.
struct LatLon {
    double latitude = 0;
    double longitude = 0;
};

mappack::Point LatLonToMapPoint(const mappack::CoordinateSystem& system, LatLon place);
LatLon MapPointToLatLon(const mappack::CoordinateSystem& system, mappack::Point point);

double DegToRad(double degrees);

/// `place` moved along a bearing in degrees, on a sphere. Good for short distances only.
LatLon OffsetLatLon(LatLon place, double bearing, double metres);

}  // namespace qrngis
