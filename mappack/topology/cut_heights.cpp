#include <unordered_map>

#include "mappack/topology/overlay.h"

namespace mappack {

namespace {

using Values = HeightsAndMeasures::Values;

/// A shape that a piece came from, in the piece's coordinate system.
struct Source {
    GeometryView shape;
    const Values* values = nullptr;
};

/// The point of an outline nearest to another: between the vertices `from` and `to`, at `along` of the way.
struct Foot {
    std::size_t from = 0;
    std::size_t to = 0;
    double along = 0;
    double distance = std::numeric_limits<double>::infinity();

    double of(const std::vector<double>& values) const {
        return along == 0 ? values[from] : values[from] + (values[to] - values[from]) * along;
    }
};

void consider(Foot& best, std::span<const Point> points, std::size_t from, std::size_t to, Point p) {
    const Point a = points[from], b = points[to];
    const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
    const double along = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    const double x = a.x + along * dx - p.x, y = a.y + along * dy - p.y;
    if (const double distance = x * x + y * y; distance < best.distance) best = {from, to, along, distance};
}

Foot nearestOn(GeometryView shape, Point p) {
    Foot best;
    for (std::size_t part = 0; part < shape.partCount(); ++part) {
        const std::size_t first = shape.partStarts[part], end = first + shape.part(part).size();
        if (end - first == 1) consider(best, shape.points, first, first, p);
        for (std::size_t i = first; i + 1 < end; ++i) consider(best, shape.points, i, i + 1, p);
        if (shape.type == ShapeType::Polygon && end - first > 2 && shape.points[first] != shape.points[end - 1])
            consider(best, shape.points, end - 1, first, p);
    }
    return best;
}

struct PointHash {
    std::size_t operator()(Point p) const {
        return std::hash<double>()(p.x) ^ (std::hash<double>()(p.y) * 0x9e3779b97f4a7c15ULL);
    }
};

/// Finds the nearest point of an outline, at once for one of its own vertices.
class Outline {
public:
    explicit Outline(const Source& source) : source_(source) {
        constexpr std::size_t fewVertices = 32;
        if (source.shape.points.size() < fewVertices) return;
        for (std::size_t i = source.shape.points.size(); i-- > 0;) vertices_[source.shape.points[i]] = i;
    }

    Foot nearest(Point p) const {
        if (const auto found = vertices_.find(p); found != vertices_.end()) return {found->second, found->second, 0, 0};
        return nearestOn(source_.shape, p);
    }

private:
    const Source& source_;
    std::unordered_map<Point, std::size_t, PointHash> vertices_;
};

Values valuesOfPiece(GeometryView piece, std::span<const Source> sources, const HeightsAndMeasures& kinds) {
    std::vector<Outline> outlines;
    for (const Source& source : sources) outlines.emplace_back(source);
    Values values;
    const auto wants = [&](bool kind, auto list) {
        return kind &&
               std::ranges::any_of(sources, [&](const Source& s) { return s.values && !(s.values->*list).empty(); });
    };
    const bool heights = wants(kinds.hasHeights, &Values::heights);
    const bool measures = wants(kinds.hasMeasures, &Values::measures);
    if (!heights && !measures) return {};
    if (heights) values.heights.reserve(piece.points.size());
    if (measures) values.measures.reserve(piece.points.size());

    std::vector<Foot> feet(sources.size());
    for (const Point p : piece.points) {
        for (std::size_t i = 0; i < sources.size(); ++i) feet[i] = sources[i].values ? outlines[i].nearest(p) : Foot();
        // The nearest source that has them gives them; the input where they are as near.
        const auto take = [&](std::vector<double> Values::*list, std::vector<double>& to) {
            std::optional<std::size_t> best;
            for (std::size_t i = 0; i < sources.size(); ++i) {
                if (sources[i].values && !(sources[i].values->*list).empty() &&
                    (!best || feet[i].distance < feet[*best].distance))
                    best = i;
            }
            to.push_back(best ? feet[*best].of(sources[*best].values->*list) : 0.0);
        };
        if (heights) take(&Values::heights, values.heights);
        if (measures) take(&Values::measures, values.measures);
    }
    return values;
}

}  // namespace

HeightsAndMeasures heightsOfPieces(const Pieces& pieces, const TGIS_LayerVector& input,
                                   const TGIS_LayerVector* overlay) {
    const HeightsAndMeasures* inputHeights = input.data().heights.get();
    const HeightsAndMeasures* overlayHeights = overlay ? overlay->data().heights.get() : nullptr;
    if (!inputHeights && !overlayHeights) return {};

    HeightsAndMeasures heights;
    for (const HeightsAndMeasures* some : {inputHeights, overlayHeights}) {
        if (!some) continue;
        heights.hasHeights |= some->hasHeights;
        heights.hasMeasures |= some->hasMeasures;
    }
    const auto overlayShapes = overlayHeights ? overlay->geometries(input.coordinateSystem()) : nullptr;
    heights.rows.resize(pieces.geometries.size());
    parallelFor(pieces.geometries.size(), 64, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            std::vector<Source> sources;
            if (inputHeights) {
                const Row row = input.rowOf(pieces.inputUids[i]);
                sources.push_back({input.geometry(pieces.inputUids[i]), inputHeights->of(row)});
            }
            if (overlayHeights) {
                const Row row = overlay->rowOf(pieces.overlayUids[i]);
                sources.push_back({(*overlayShapes)[row], overlayHeights->of(row)});
            }
            heights.rows[i] = valuesOfPiece(pieces.geometries[i], sources, heights);
        }
    });
    return heights;
}

}  // namespace mappack
