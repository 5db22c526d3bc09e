#pragma once

#include <QImage>
#include <vector>

#include "mappack/model/geometry.h"
#include "mappack/model/style.h"
#include "mappack/render/canvas.h"

namespace mappack {

enum class SymbolKind { Area, Line, Marker };

inline SymbolKind symbolKindOf(ShapeType type) {
    if (type == ShapeType::Polygon) return SymbolKind::Area;
    return type == ShapeType::Arc ? SymbolKind::Line : SymbolKind::Marker;
}

/// A style worked out in the pixels of one device. The `const` members may run on several threads at once.
class Symbols {
public:
    /// `pixelRatio` is the number of device pixels in 1/96 inch.
    Symbols(Style style, double pixelRatio);

    /// How far ink of that kind reaches beyond the geometry.
    double reach(SymbolKind kind) const;

    // `valueClass` is an index into the style's classes, or -1 for the style's own colour.

    /// `across` is the area's size. The outline of a small area fades, or it would hide the fill.
    void drawArea(Canvas& canvas, const Path& rings, double across, int valueClass) const;
    void drawLine(Canvas& canvas, const Path& lines, int valueClass) const;
    /// `scratch` is overwritten.
    void drawMarker(Canvas& canvas, Vertex at, int valueClass, Path& scratch) const;
    /// Stands for an area that is smaller than a pixel. `scratch` is overwritten.
    void drawSpeck(Canvas& canvas, Vertex at, int valueClass, Path& scratch) const;

private:
    struct Ink {
        QRgb color;
        double size;
        QRgb outlineColor;
        double outlineWidth;
    };

    /// Such an outline is there to be found, as that of a highlight is, so it shows in full at any size.
    bool isBoldlyOutlined() const { return area_.outlineWidth >= 2 * pixelRatio_; }
    QRgb colorOf(const Ink& ink, int valueClass) const { return valueClass < 0 ? ink.color : classColors_[valueClass]; }

    double pixelRatio_;
    FillPattern pattern_;
    LineStyle lineStyle_;
    Ink area_;
    Ink line_;
    Ink marker_;
    std::vector<Vertex> markerOutline_;
    std::vector<QRgb> classColors_;
};

/// The style that marks selected shapes in `color`, drawn over the layer's own.
Style selectionStyle(const Style& layerStyle, const QColor& color);

/// A sample of a symbol for a legend, of `size` logical pixels. Symbols too large for it are shrunk.
QImage swatch(Style style, SymbolKind kind, QSize size, double pixelRatio, int valueClass = -1);

}  // namespace mappack
