#pragma once

#include <QString>
#include <memory>

#include "mappack/model/geometry.h"

namespace mappack {

/// A coordinate system, or none. A cheap value that any thread may use.
class CoordinateSystem {
public:
    /// No system: coordinates are taken as they are, and measured in the plane.
    CoordinateSystem() = default;

    /// 0 gives no system; 3785 is Web Mercator like 3857. Throws `Error` for an unknown code.
    static CoordinateSystem fromEpsg(int code);
    /// Any dialect of WKT; blank text gives no system. Throws `Error` for text that is no coordinate system.
    static CoordinateSystem fromWkt(const QString& wkt);
    static CoordinateSystem wgs84() { return fromEpsg(4326); }

    bool isKnown() const { return definition_ != nullptr; }
    bool isGeographic() const;
    bool isWebMercator() const;
    /// 0 for no system and for one that has no code.
    int epsg() const;
    QString name() const;
    /// Empty for no system.
    QString wkt() const;
    /// The dialect of a shapefile's ".prj".
    QString esriWkt() const;
    /// The nominal size of a unit: for a degree, that along the equator. 1 for no system.
    double metresPerUnit() const;

    /// Longitude (x) and latitude (y) in degrees. See `CoordinateTransform` for points that cannot be converted.
    Point toWgs84(Point point) const;
    Point fromWgs84(Point lonLat) const;

    /// Square metres on the ground: ellipsoidal in geographic systems and Web Mercator, planar in other ones.
    double area(GeometryView geometry) const;
    /// Metres on the ground along a line or around a polygon, by the same rule.
    double length(GeometryView geometry) const;

    /// Whether coordinates mean the same in both.
    friend bool operator==(const CoordinateSystem& a, const CoordinateSystem& b);

    struct Definition;

private:
    friend class CoordinateTransform;
    explicit CoordinateSystem(std::shared_ptr<const Definition> definition) : definition_(std::move(definition)) {}

    std::shared_ptr<const Definition> definition_;
};

/// Converts coordinates between two systems; leaves them alone if either is unknown. Cheap to make again, and any
/// number of threads may use one. A point that has no place in the target gets infinite coordinates; latitudes beyond
/// the edge of Web Mercator are held at that edge.
class CoordinateTransform {
public:
    /// Throws `Error` if there is no way from the one to the other.
    CoordinateTransform(const CoordinateSystem& from, const CoordinateSystem& to);

    bool isIdentity() const { return method_ == nullptr; }

    /// In place.
    void apply(std::span<Point> points) const;
    Point operator()(Point point) const;
    /// Empty if any vertex cannot be converted.
    Geometry operator()(GeometryView geometry) const;
    /// The extent of the converted rectangle; empty if none of it can be converted.
    Extent operator()(const Extent& extent) const;

    class Method;

private:
    std::shared_ptr<const Method> method_;
};

struct CoordinateSystemEntry {
    int epsg = 0;
    QString name;
    bool geographic = false;
};

/// The geographic and projected systems that have an EPSG code, ordered by code.
const std::vector<CoordinateSystemEntry>& knownCoordinateSystems();

}  // namespace mappack
