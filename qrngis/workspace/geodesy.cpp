#include "qrngis/workspace/geodesy.h"

#include <cmath>
#include <numbers>

namespace qrngis {

mappack::Point LatLonToMapPoint(const mappack::CoordinateSystem& system, LatLon place) {
    return system.fromWgs84({place.longitude, place.latitude});
}

LatLon MapPointToLatLon(const mappack::CoordinateSystem& system, mappack::Point point) {
    const mappack::Point lonLat = system.toWgs84(point);
    return {lonLat.y, lonLat.x};
}

double DegToRad(double degrees) { return degrees * std::numbers::pi / 180; }

LatLon OffsetLatLon(LatLon place, double bearing, double metres) {
    constexpr double degreesPerMetre = 360 / (2 * std::numbers::pi * 6378150);
    const double latitude = place.latitude + metres * std::cos(DegToRad(bearing)) * degreesPerMetre;
    return {latitude,
            place.longitude + metres * std::sin(DegToRad(bearing)) * degreesPerMetre / std::cos(DegToRad(latitude))};
}

}  // namespace qrngis
