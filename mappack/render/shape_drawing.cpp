#include "mappack/model/column_numbers.h"
#include "mappack/render/layer_drawing.h"
#include "mappack/render/symbols.h"

namespace mappack {
namespace {

constexpr std::size_t kRowsPerSlice = 8192;

/// Draws the rows of a layer in their order, each band on a core of its own.
class ShapeDrawing {
public:
    ShapeDrawing(const Frame& frame, const TGIS_LayerVector& layer, const Style& style)
        : frame_(frame),
          style_(style),
          symbols_(style, frame.view().pixelRatio),
          geometries_(layer.geometries(frame.system())) {
        const int field = style.classification.isEmpty() ? -1 : layer.findField(style.classification.field);
        if (field >= 0) classValues_ = &layer.column(field);
    }

    void draw(const auto& isWanted) const {
        // A pass over the extents is quicker than the spatial index here, and keeps the rows in order.
        std::vector<RowsByBand> slices(sliceCount(geometries_->size(), kRowsPerSlice));
        parallelFor(geometries_->size(), kRowsPerSlice, [&](std::size_t begin, std::size_t end) {
            slices[begin / kRowsPerSlice] = sortIntoBands(Row(begin), Row(end), isWanted);
        });
        frame_.drawBands(style_.transparency, [&](Canvas& canvas, int band) {
            Path path;
            for (const RowsByBand& slice : slices) {
                for (const Row row : slice[band]) drawRow(canvas, row, path);
            }
        });
    }

private:
    using RowsByBand = std::vector<std::vector<Row>>;

    RowsByBand sortIntoBands(Row begin, Row end, const auto& isWanted) const {
        const double farthest = std::max(
            {symbols_.reach(SymbolKind::Area), symbols_.reach(SymbolKind::Line), symbols_.reach(SymbolKind::Marker)});
        const Extent area = frame_.view().extent().grownBy(farthest / frame_.scale());
        RowsByBand bands(frame_.bandCount());
        for (Row row = begin; row < end; ++row) {
            const Extent& extent = geometries_->extent(row);
            if (!extent.intersects(area) || !isWanted(row)) continue;
            const double reach = symbols_.reach(symbolKindOf((*geometries_)[row].type));
            const int first = frame_.bandAt(frame_.toDevice({0, extent.ymax}).y - reach);
            const int last = frame_.bandAt(frame_.toDevice({0, extent.ymin}).y + reach);
            for (int band = first; band <= last; ++band) bands[band].push_back(row);
        }
        return bands;
    }

    void drawRow(Canvas& canvas, Row row, Path& path) const {
        const GeometryView geometry = (*geometries_)[row];
        const int valueClass = classValues_ ? style_.classification.classOf(numberOrNan(*classValues_, row)) : -1;
        switch (symbolKindOf(geometry.type)) {
            case SymbolKind::Area: {
                const Extent& extent = geometries_->extent(row);
                const double across = std::max(extent.width(), extent.height()) * frame_.scale();
                if (across < 1) return symbols_.drawSpeck(canvas, frame_.toDevice(extent.centre()), valueClass, path);
                frame_.trace(geometry, path);
                return symbols_.drawArea(canvas, path, across, valueClass);
            }
            case SymbolKind::Line: frame_.trace(geometry, path); return symbols_.drawLine(canvas, path, valueClass);
            case SymbolKind::Marker:
                for (const Point& point : geometry.points) {
                    symbols_.drawMarker(canvas, frame_.toDevice(point), valueClass, path);
                }
        }
    }

    const Frame& frame_;
    const Style& style_;
    Symbols symbols_;
    std::shared_ptr<const GeometryTable> geometries_;
    const Column* classValues_ = nullptr;
};

}  // namespace

void drawShapes(const Frame& frame, const TGIS_LayerVector& layer) {
    if (layer.shapeCount() == 0) return;
    ShapeDrawing(frame, layer, layer.style()).draw([](Row) { return true; });
}

void drawSelection(const Frame& frame, const TGIS_LayerVector& layer, const QColor& color) {
    if (layer.selectedCount() == 0) return;
    const Style style = selectionStyle(layer.style(), color);
    ShapeDrawing(frame, layer, style).draw([&](Row row) { return layer.isRowSelected(row); });
}

}  // namespace mappack
