#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace mappack {

/// A position in some coordinate system. In a geographic one x is the longitude and y the latitude, in degrees.
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

/// An axis-parallel rectangle that includes its edges. The default one is empty and meets nothing.
struct Extent {
    double xmin = std::numeric_limits<double>::infinity();
    double ymin = std::numeric_limits<double>::infinity();
    double xmax = -std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();

    static Extent around(Point centre, double halfSide) {
        return {centre.x - halfSide, centre.y - halfSide, centre.x + halfSide, centre.y + halfSide};
    }
    static Extent between(Point a, Point b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    bool isEmpty() const { return !(xmin <= xmax && ymin <= ymax); }
    double width() const { return xmax - xmin; }
    double height() const { return ymax - ymin; }
    Point centre() const { return {(xmin + xmax) / 2, (ymin + ymax) / 2}; }

    bool contains(Point p) const { return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax; }
    bool contains(const Extent& e) const {
        return xmin <= e.xmin && e.xmax <= xmax && ymin <= e.ymin && e.ymax <= ymax;
    }
    bool intersects(const Extent& e) const {
        return xmin <= e.xmax && e.xmin <= xmax && ymin <= e.ymax && e.ymin <= ymax;
    }

    void include(Point p) { include(Extent{p.x, p.y, p.x, p.y}); }
    void include(const Extent& e) {
        xmin = std::min(xmin, e.xmin);
        ymin = std::min(ymin, e.ymin);
        xmax = std::max(xmax, e.xmax);
        ymax = std::max(ymax, e.ymax);
    }
    Extent grownBy(double margin) const { return {xmin - margin, ymin - margin, xmax + margin, ymax + margin}; }

    friend bool operator==(const Extent&, const Extent&) = default;
};

Extent extentOf(std::span<const Point> points);

/// `Arc` is a line. `Unknown` is the type of a shape without geometry, and stands for "any type" in a search.
enum class ShapeType : std::uint8_t { Unknown, Point, MultiPoint, Arc, Polygon };

/// 2 for polygons, 1 for lines, else 0.
constexpr int dimensionOf(ShapeType type) { return type == ShapeType::Polygon ? 2 : type == ShapeType::Arc ? 1 : 0; }

/// The coordinates of a shape, borrowed from a `Geometry` or a layer. Pass it by value, like a `string_view`.
///
/// The parts of a polygon are its rings, in any order and direction, closed or not: a ring inside an odd number of
/// others is a hole. Parts may be degenerate (a line of one vertex, a ring of two); every operation copes with them.
struct GeometryView {
    ShapeType type = ShapeType::Unknown;
    std::span<const Point> points;
    /// For each part, the position of its first vertex in `points`.
    std::span<const std::uint32_t> partStarts;

    bool isEmpty() const { return points.empty(); }
    std::size_t partCount() const { return partStarts.size(); }
    std::span<const Point> part(std::size_t index) const {
        const std::size_t end = index + 1 < partStarts.size() ? partStarts[index + 1] : points.size();
        return points.subspan(partStarts[index], end - partStarts[index]);
    }
    Extent extent() const { return extentOf(points); }
};

/// The coordinates of a shape as a value. It converts to a `GeometryView` wherever one is wanted.
class Geometry {
public:
    Geometry() = default;
    explicit Geometry(ShapeType type) : type_(type) {}
    explicit Geometry(GeometryView view);

    static Geometry point(Point position);
    static Geometry multiPoint(std::span<const Point> positions);
    static Geometry line(const std::vector<Point>& vertices);
    /// The ring is stored as given: repeat the first vertex to close it.
    static Geometry polygon(const std::vector<Point>& ring);
    static Geometry rectangle(const Extent& extent);

    /// Adds a line or a ring, or more points to a multipoint. No vertices add no part.
    void addPart(std::span<const Point> vertices);

    ShapeType type() const { return type_; }
    bool isEmpty() const { return points_.empty(); }
    Extent extent() const { return extentOf(points_); }
    std::span<const Point> points() const { return points_; }
    std::span<Point> points() { return points_; }

    GeometryView view() const { return {type_, points_, partStarts_}; }
    operator GeometryView() const { return view(); }

    friend bool operator==(const Geometry&, const Geometry&) = default;

private:
    ShapeType type_ = ShapeType::Unknown;
    std::vector<Point> points_;
    std::vector<std::uint32_t> partStarts_;
};

}  // namespace mappack
