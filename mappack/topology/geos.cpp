#include "mappack/topology/geos.h"

#include <string>

#include "mappack/model/error.h"

namespace mappack::geos {

namespace {

struct ThreadState {
    ThreadState() {
        GEOSContext_setErrorMessageHandler_r(
            context, [](const char* message, void* self) { static_cast<ThreadState*>(self)->lastError = message; },
            this);
    }
    ~ThreadState() { GEOS_finish_r(context); }

    GEOSContextHandle_t context = GEOS_init_r();
    std::string lastError;
};

thread_local ThreadState state;

[[noreturn]] void throwLastError() {
    throw Error("A geometry operation failed: " + QString::fromStdString(state.lastError));
}

GEOSCoordSequence* sequenceOf(std::span<const Point> points) {
    GEOSCoordSequence* sequence =
        GEOSCoordSeq_copyFromBuffer_r(context(), &points[0].x, static_cast<unsigned>(points.size()), false, false);
    if (!sequence) throwLastError();
    return sequence;
}

/// Null for fewer than three corners.
Handle ringOf(std::span<const Point> ring) {
    if (ring.size() < 3) return nullptr;
    if (ring.front() == ring.back())
        return ring.size() < 4 ? nullptr : own(GEOSGeom_createLinearRing_r(context(), sequenceOf(ring)));
    std::vector<Point> closed(ring.begin(), ring.end());
    closed.push_back(ring.front());
    return ringOf(closed);
}

std::vector<GEOSGeometry*> releaseAll(std::vector<Handle>& handles) {
    std::vector<GEOSGeometry*> raw;
    raw.reserve(handles.size());
    for (Handle& handle : handles) {
        if (handle) raw.push_back(handle.release());
    }
    return raw;
}

Handle singleOrCollected(int kind, std::vector<Handle> members) {
    return members.size() == 1 ? std::move(members.front()) : collect(kind, std::move(members));
}

std::vector<Point> verticesOf(const GEOSGeometry* simple) {
    const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(context(), simple);
    unsigned size = 0;
    if (!sequence || !GEOSCoordSeq_getSize_r(context(), sequence, &size)) throwLastError();
    std::vector<Point> vertices(size);
    if (size > 0) GEOSCoordSeq_copyToBuffer_r(context(), sequence, &vertices[0].x, false, false);
    return vertices;
}

void addRing(Geometry& target, const GEOSGeometry* ring, bool clockwise) {
    std::vector<Point> vertices = verticesOf(ring);
    if ((signedArea(vertices) < 0) != clockwise) std::ranges::reverse(vertices);
    target.addPart(vertices);
}

void addMatchingParts(Geometry& target, const GEOSGeometry* source) {
    const int kind = GEOSGeomTypeId_r(context(), source);
    if (kind >= GEOS_MULTIPOINT) {
        for (int i = 0, count = GEOSGetNumGeometries_r(context(), source); i < count; ++i)
            addMatchingParts(target, GEOSGetGeometryN_r(context(), source, i));
    } else if (GEOSGeom_getDimensions_r(context(), source) != dimensionOf(target.type())) {
        return;
    } else if (kind == GEOS_POLYGON) {
        addRing(target, GEOSGetExteriorRing_r(context(), source), true);
        for (int i = 0, count = GEOSGetNumInteriorRings_r(context(), source); i < count; ++i)
            addRing(target, GEOSGetInteriorRingN_r(context(), source, i), false);
    } else {
        target.addPart(verticesOf(source));
    }
}

}  // namespace

GEOSContextHandle_t context() { return state.context; }

Handle own(GEOSGeometry* result) {
    if (!result) throwLastError();
    return Handle(result);
}

bool truth(char answer) {
    if (answer > 1) throwLastError();
    return answer == 1;
}

Handle collect(int kind, std::vector<Handle> members) {
    std::vector<GEOSGeometry*> raw = releaseAll(members);
    return own(GEOSGeom_createCollection_r(context(), kind, raw.data(), static_cast<unsigned>(raw.size())));
}

Handle convert(GeometryView polygon, std::span<const RingGroup> groups) {
    std::vector<Handle> members;
    for (const RingGroup& group : groups) {
        Handle shell = ringOf(polygon.part(group.shell));
        if (!shell) continue;
        std::vector<Handle> holes;
        holes.reserve(group.holes.size());
        for (const std::size_t hole : group.holes) holes.push_back(ringOf(polygon.part(hole)));
        std::vector<GEOSGeometry*> raw = releaseAll(holes);
        members.push_back(
            own(GEOSGeom_createPolygon_r(context(), shell.release(), raw.data(), static_cast<unsigned>(raw.size()))));
    }
    return singleOrCollected(GEOS_MULTIPOLYGON, std::move(members));
}

Handle convert(GeometryView geometry) {
    if (geometry.type == ShapeType::Polygon) return convert(geometry, groupRings(geometry));
    std::vector<Handle> members;
    if (geometry.type == ShapeType::Arc) {
        for (std::size_t i = 0; i < geometry.partCount(); ++i) {
            if (geometry.part(i).size() >= 2)
                members.push_back(own(GEOSGeom_createLineString_r(context(), sequenceOf(geometry.part(i)))));
        }
        return singleOrCollected(GEOS_MULTILINESTRING, std::move(members));
    }
    for (const Point point : geometry.points)
        members.push_back(own(GEOSGeom_createPointFromXY_r(context(), point.x, point.y)));
    return singleOrCollected(GEOS_MULTIPOINT, std::move(members));
}

bool isValid(const Handle& geometry) { return GEOSisValid_r(context(), geometry.get()) == 1; }

Handle repaired(Handle geometry) {
    if (isValid(geometry)) return geometry;
    const auto destroy = [](GEOSMakeValidParams* p) { GEOSMakeValidParams_destroy_r(context(), p); };
    const std::unique_ptr<GEOSMakeValidParams, decltype(destroy)> options(GEOSMakeValidParams_create_r(context()));
    GEOSMakeValidParams_setMethod_r(context(), options.get(), GEOS_MAKE_VALID_STRUCTURE);
    GEOSMakeValidParams_setKeepCollapsed_r(context(), options.get(), false);
    return own(GEOSMakeValidWithParams_r(context(), geometry.get(), options.get()));
}

Geometry extract(const Handle& geometry, ShapeType type) {
    Geometry result(type);
    addMatchingParts(result, geometry.get());
    return result.isEmpty() ? Geometry() : result;
}

}  // namespace mappack::geos
