#include "mappack/formats/wkb.h"

#include <bit>
#include <cmath>

#include "mappack/formats/bytes.h"
#include "mappack/model/error.h"
#include "mappack/model/planar.h"

namespace mappack {

namespace {

enum Kind : std::uint32_t { kPoint = 1, kLine, kPolygon, kMultiPoint, kMultiLine, kMultiPolygon, kCollection };

class WkbReader {
public:
    explicit WkbReader(std::string_view bytes) : rest_(bytes) {}

    Geometry read() {
        readGeometry(0);
        return std::move(result_);
    }

private:
    [[noreturn]] static void throwDamaged() { throw Error("A geometry is damaged."); }

    template <typename Unsigned>
    Unsigned take() {
        if (rest_.size() < sizeof(Unsigned)) throwDamaged();
        const auto value = loadLittle<Unsigned>(rest_.data());
        rest_.remove_prefix(sizeof(Unsigned));
        return bigEndian_ ? qbswap(value) : value;
    }

    /// Heights and measures are announced by thousands, or by flags as PostGIS sets them.
    std::uint32_t readKind() {
        constexpr std::uint32_t kHeightFlag = 0x80000000, kMeasureFlag = 0x40000000, kSystemFlag = 0x20000000;
        bigEndian_ = take<std::uint8_t>() == 0;
        const auto word = take<std::uint32_t>();
        if (word & kSystemFlag) take<std::uint32_t>();
        const std::uint32_t code = word & ~(kHeightFlag | kMeasureFlag | kSystemFlag);
        if (code >= 4000) throwDamaged();
        extraOrdinates_ = std::popcount(word & (kHeightFlag | kMeasureFlag)) + std::popcount(code / 1000);
        return code % 1000;
    }

    void readPart(ShapeType type, std::uint32_t count) {
        vertices_.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            const Point point{std::bit_cast<double>(take<quint64>()), std::bit_cast<double>(take<quint64>())};
            for (int extra = 0; extra < extraOrdinates_; ++extra) take<quint64>();
            if (std::isfinite(point.x + point.y)) vertices_.push_back(point);
        }
        if (vertices_.empty()) return;
        if (result_.isEmpty() || dimensionOf(type) > dimensionOf(result_.type())) result_ = Geometry(type);
        if (dimensionOf(type) == dimensionOf(result_.type())) result_.addPart(vertices_);
    }

    void readGeometry(int depth, ShapeType pointType = ShapeType::Point) {
        constexpr int kDeepest = 32;
        const std::uint32_t kind = readKind();
        if (kind < kPoint || kind > kCollection || depth > kDeepest) throwDamaged();
        if (kind == kPoint) return readPart(pointType, 1);
        const auto count = take<std::uint32_t>();
        if (kind == kLine) return readPart(ShapeType::Arc, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (kind == kPolygon)
                readPart(ShapeType::Polygon, take<std::uint32_t>());
            else
                readGeometry(depth + 1, ShapeType::MultiPoint);
        }
    }

    std::string_view rest_;
    bool bigEndian_ = false;
    int extraOrdinates_ = 0;
    std::vector<Point> vertices_;
    Geometry result_;
};

class WkbWriter {
public:
    QByteArray write(GeometryView geometry) {
        if (geometry.type == ShapeType::Polygon) {
            putPolygons(geometry);
        } else if (geometry.type == ShapeType::Arc) {
            putCollectionStart(kMultiLine, geometry.partCount(), geometry.partCount() > 1);
            for (std::size_t i = 0; i < geometry.partCount(); ++i) {
                putKind(kLine);
                putVertices(geometry.part(i), false);
            }
        } else {
            putCollectionStart(kMultiPoint, geometry.points.size(), geometry.type == ShapeType::MultiPoint);
            for (const Point point : geometry.points) {
                putKind(kPoint);
                put(point);
            }
        }
        return bytes_;
    }

private:
    template <typename T>
    void put(const T& value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void putCount(std::size_t count) { put(static_cast<std::uint32_t>(count)); }
    void putKind(Kind kind) {
        put<std::uint8_t>(1);
        put(kind);
    }
    void putCollectionStart(Kind kind, std::size_t count, bool needed) {
        if (!needed) return;
        putKind(kind);
        putCount(count);
    }

    void putVertices(std::span<const Point> vertices, bool closed) {
        const bool repeatFirst = closed && !vertices.empty() && vertices.front() != vertices.back();
        putCount(vertices.size() + repeatFirst);
        for (const Point vertex : vertices) put(vertex);
        if (repeatFirst) put(vertices.front());
    }

    void putPolygons(GeometryView polygon) {
        const std::vector<RingGroup> groups = groupRings(polygon);
        putCollectionStart(kMultiPolygon, groups.size(), groups.size() > 1);
        for (const RingGroup& group : groups) {
            putKind(kPolygon);
            putCount(1 + group.holes.size());
            putVertices(polygon.part(group.shell), true);
            for (const std::size_t hole : group.holes) putVertices(polygon.part(hole), true);
        }
    }

    QByteArray bytes_;
};

}  // namespace

Geometry fromWkb(std::string_view bytes) { return bytes.empty() ? Geometry() : WkbReader(bytes).read(); }

QByteArray toWkb(GeometryView geometry) { return geometry.isEmpty() ? QByteArray() : WkbWriter().write(geometry); }

}  // namespace mappack
