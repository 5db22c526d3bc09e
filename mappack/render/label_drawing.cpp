#include <cmath>

#include "mappack/model/planar.h"
#include "mappack/render/layer_drawing.h"
#include "mappack/render/symbols.h"

namespace mappack {
namespace {

/// A line or area of fewer logical pixels gets no label from a field.
constexpr double kSmallestLabelled = 16;
/// More texts than these are not measured: by then the picture is full.
constexpr int kMostAttempts = 3000;
/// Labels may cover the markers of a layer that shows more than these, or there would be no room for any.
constexpr std::size_t kMostMarkersKeptClear = 300;

/// The middle of the polygon's widest visible stretch at the height of `wish`, or `wish` itself if it is inside.
std::optional<Point> insidePoint(GeometryView polygon, Point wish, const Extent& visible) {
    std::vector<double> crossings;
    forEachSegment(polygon, [&](Point from, Point to) {
        if ((from.y > wish.y) == (to.y > wish.y)) return;
        const double x = from.x + (wish.y - from.y) / (to.y - from.y) * (to.x - from.x);
        crossings.push_back(std::clamp(x, visible.xmin, visible.xmax));
    });
    std::ranges::sort(crossings);
    std::optional<Point> best;
    double widest = 0;
    for (std::size_t i = 1; i < crossings.size(); i += 2) {
        const double width = crossings[i] - crossings[i - 1];
        const double middle = crossings[i - 1] + width / 2;
        if (std::abs(wish.x - middle) < width / 4) return wish;
        if (width > widest) {
            widest = width;
            best = Point{middle, wish.y};
        }
    }
    return best;
}

std::optional<LabelPainter::Anchor> areaAnchor(GeometryView polygon, const View& view) {
    const Extent visible = view.extent();
    std::span<const Point> largest;
    Extent box;
    for (std::size_t i = 0; i < polygon.partCount(); ++i) {
        const Extent seen = overlap(extentOf(polygon.part(i)), visible);
        if (seen.isEmpty() || (!box.isEmpty() && seen.width() * seen.height() <= box.width() * box.height())) continue;
        largest = polygon.part(i);
        box = seen;
    }
    if (box.isEmpty()) return std::nullopt;
    const std::uint32_t start[] = {0};
    const Point wish = box == extentOf(largest) ? centroid({ShapeType::Polygon, largest, start}) : box.centre();
    const std::optional<Point> inside = insidePoint(polygon, wish, box);
    if (!inside) return std::nullopt;
    return LabelPainter::Anchor{.at = view.toScreen(*inside), .room = box.width() * view.zoom};
}

/// Halfway along the line or, when that is out of sight, the nearest vertex or segment middle that is not.
std::optional<LabelPainter::Anchor> lineAnchor(GeometryView line, const View& view, double clearance) {
    const Extent visible = view.extent();
    double ahead = planarLength(line) / 2;
    double nearest = std::numeric_limits<double>::infinity();
    std::optional<LabelPainter::Anchor> best;
    forEachSegment(line, [&](Point from, Point to) {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        for (const double t : {length > 0 ? std::clamp(ahead / length, 0.0, 1.0) : 0.0, 0.5}) {
            const Point at{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
            if (!visible.contains(at) || std::abs(ahead - t * length) >= nearest) continue;
            nearest = std::abs(ahead - t * length);
            best = {.at = view.toScreen(at), .clearance = clearance};
            if (length > 0) best->side = QPointF(from.y - to.y, from.x - to.x) / (to.x < from.x ? -length : length);
        }
        ahead -= length;
    });
    return best;
}

std::optional<LabelPainter::Anchor> anchorOf(GeometryView geometry, const View& view, const Symbols& symbols) {
    const SymbolKind kind = symbolKindOf(geometry.type);
    if (kind == SymbolKind::Area) return areaAnchor(geometry, view);
    if (kind == SymbolKind::Line) return lineAnchor(geometry, view, symbols.reach(kind));
    return LabelPainter::Anchor{.at = view.toScreen(geometry.points.front()), .clearance = symbols.reach(kind)};
}

/// The visible rows that are points or at least `smallest` across, the larger first.
std::vector<Row> rowsToLabel(const GeometryTable& geometries, const Extent& visible, double smallest) {
    const auto across = [&](Row row) {
        return std::max(geometries.extent(row).width(), geometries.extent(row).height());
    };
    std::vector<Row> rows;
    for (Row row = 0; row < geometries.size(); ++row) {
        if (!geometries.extent(row).intersects(visible)) continue;
        if (across(row) >= smallest || symbolKindOf(geometries[row].type) == SymbolKind::Marker) rows.push_back(row);
    }
    std::ranges::stable_sort(rows, std::greater{}, across);
    return rows;
}

}  // namespace

bool hasLabels(const Frame& frame, const TGIS_LayerVector& layer) {
    const LabelParams& label = layer.style().label;
    const double scale = frame.view().scaleDenominator(frame.system());
    const bool hasText = !label.value.isEmpty() || (!label.field.isEmpty() && layer.findField(label.field) >= 0);
    return label.visible && hasText && layer.shapeCount() > 0 && scale >= label.minScaleDenominator &&
           (label.maxScaleDenominator <= 0 || scale <= label.maxScaleDenominator);
}

void keepMarkersClear(const Frame& frame, const TGIS_LayerVector& layer, LabelPainter& painter) {
    if (layer.defaultShapeType() != ShapeType::Point) return;
    const auto geometries = layer.geometries(frame.system());
    const std::vector<Row> rows = geometries->rowsIn(frame.view().extent());
    if (rows.size() > kMostMarkersKeptClear) return;
    const double radius = Symbols(layer.style(), 1).reach(SymbolKind::Marker);
    for (const Row row : rows) painter.keepClear(frame.view().toScreen(geometries->extent(row).centre()), radius);
}

void drawLabels(const Frame& frame, const TGIS_LayerVector& layer, LabelPainter& painter) {
    const View& view = frame.view();
    const LabelParams& label = layer.style().label;
    const Column* texts = label.value.isEmpty() ? &layer.column(layer.fieldIndex(label.field)) : nullptr;
    const Symbols symbols(layer.style(), 1);
    const auto geometries = layer.geometries(frame.system());
    int attempts = 0;
    for (const Row row : rowsToLabel(*geometries, view.extent(), texts ? kSmallestLabelled / view.zoom : 0)) {
        const auto anchor = anchorOf((*geometries)[row], view, symbols);
        if (!anchor || !painter.mayFit(*anchor)) continue;
        if (++attempts > kMostAttempts) break;
        painter.paint(texts ? texts->value(row).toText() : label.value, label, *anchor);
    }
}

}  // namespace mappack
