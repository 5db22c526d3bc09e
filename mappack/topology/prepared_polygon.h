#pragma once

#include "mappack/model/spatial_index.h"
#include "mappack/topology/geos.h"

namespace mappack {

/// A valid copy of a polygon with an index of its edges, to tell quickly what lies wholly inside or outside of it.
/// It holds nothing of GEOS, so threads may share it.
class PreparedPolygon {
public:
    explicit PreparedPolygon(GeometryView polygon);

    Side sideOf(Point point) const;
    /// `Boundary` unless it is certain that the polygon's edges neither touch the geometry nor lie within it, and that
    /// all its parts are on one side.
    Side sideOf(GeometryView geometry, const Extent& extent) const;

    /// A polygon that is the same as this one within `area`: the rings that matter there.
    geos::Handle near(const Extent& area) const;

private:
    struct Edge {
        Point from;
        Point to;
    };

    bool staysClearOf(GeometryView geometry, const Extent& extent) const;

    Geometry polygon_;
    std::vector<RingGroup> groups_;
    std::vector<Extent> ringExtents_;
    std::vector<Edge> edges_;
    SpatialIndex index_;
};

/// False for a polygon without area and a line without length.
bool hasInterior(GeometryView geometry);

}  // namespace mappack
