#pragma once

#include "mappack/model/geometry.h"

namespace mappack {

/// Measures geometries in degrees whose vertices are joined by geodesics.
class Ellipsoid {
public:
    Ellipsoid(double semiMajorAxis, double flattening) : radius_(semiMajorAxis), flattening_(flattening) {}

    /// Square metres.
    double area(GeometryView geometry) const;
    /// Metres.
    double length(GeometryView geometry) const;

private:
    double areaOfShortEdges(std::span<const Point> ring) const;
    double areaOfAnyEdges(std::span<const Point> ring) const;

    double radius_;
    double flattening_;
};

/// From degrees. Latitudes beyond the edge of the square map are held at that edge.
Point toWebMercator(Point lonLat);
Point fromWebMercator(Point point);

}  // namespace mappack
