#include "mappack/render/symbols.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mappack/render/blend.h"

namespace mappack {
namespace {

/// The size, in logical pixels, from which an area has its outline in full.
constexpr double kFullOutlineFrom = 10;
constexpr double kFaintestOutline = 0.3;

std::vector<Vertex> outlineOf(MarkerStyle style, double size) {
    const double r = size / 2;
    switch (style) {
        case MarkerStyle::Box: return {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
        case MarkerStyle::TriangleUp: return {{0, -r}, {r, r * 0.75}, {-r, r * 0.75}};
        case MarkerStyle::TriangleDown: return {{0, r}, {-r, -r * 0.75}, {r, -r * 0.75}};
        case MarkerStyle::Circle: break;
    }
    const int corners = 4 * int(2 + std::sqrt(r));
    std::vector<Vertex> circle;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * std::numbers::pi * i / corners;
        circle.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return circle;
}

void limit(Size& size, double fallback, double most) { size = Size::fromPixels(std::min(size.pixels(fallback), most)); }

Path pathThrough(std::initializer_list<Vertex> vertices) {
    Path path;
    for (const Vertex& vertex : vertices) path.add(vertex);
    path.endPart();
    return path;
}

}  // namespace

Symbols::Symbols(Style style, double pixelRatio)
    : pixelRatio_(pixelRatio), pattern_(style.area.pattern), lineStyle_(style.line.style) {
    chooseMissingColors(style, 0);
    const auto ink = [pixelRatio](const auto& params, double size, double defaultOutline) {
        return Ink{premultiplied(params.color), size * pixelRatio, premultiplied(params.outlineColor),
                   params.outlineWidth.pixels(defaultOutline) * pixelRatio};
    };
    area_ = ink(style.area, 0, kHairline);
    line_ = ink(style.line, style.line.width.pixels(kDefaultLineWidth), 0);
    marker_ = ink(style.marker, style.marker.size.pixels(kDefaultMarkerSize), kHairline);
    markerOutline_ = outlineOf(style.marker.style, marker_.size);
    for (const ValueClass& each : style.classification.classes) classColors_.push_back(premultiplied(each.color));
}

double Symbols::reach(SymbolKind kind) const {
    switch (kind) {
        case SymbolKind::Area: return area_.outlineWidth / 2 + 1;
        case SymbolKind::Line: return line_.size / 2 + line_.outlineWidth + 1;
        case SymbolKind::Marker: break;
    }
    return (marker_.size + marker_.outlineWidth) / 2 + 1;
}

void Symbols::drawArea(Canvas& canvas, const Path& rings, double across, int valueClass) const {
    canvas.fill(rings, colorOf(area_, valueClass), pattern_, pixelRatio_);
    QRgb outline = area_.outlineColor;
    if (pattern_ == FillPattern::Solid && !isBoldlyOutlined() && across < kFullOutlineFrom * pixelRatio_) {
        const double strength = std::max(across / (kFullOutlineFrom * pixelRatio_), kFaintestOutline);
        outline = mixed(colorOf(area_, valueClass), outline, unsigned(256 * strength));
    }
    canvas.stroke(rings, true, outline, area_.outlineWidth);
}

void Symbols::drawLine(Canvas& canvas, const Path& lines, int valueClass) const {
    if (line_.outlineWidth > 0) {
        canvas.stroke(lines, false, line_.outlineColor, line_.size + 2 * line_.outlineWidth);
    }
    canvas.stroke(lines, false, colorOf(line_, valueClass), line_.size, lineStyle_);
}

void Symbols::drawMarker(Canvas& canvas, Vertex at, int valueClass, Path& scratch) const {
    if (marker_.size <= 0) return;
    scratch.clear();
    for (const Vertex& offset : markerOutline_) scratch.add({at.x + offset.x, at.y + offset.y});
    scratch.endPart();
    canvas.fill(scratch, colorOf(marker_, valueClass));
    canvas.stroke(scratch, true, marker_.outlineColor, std::min(marker_.outlineWidth, marker_.size / 4));
}

void Symbols::drawSpeck(Canvas& canvas, Vertex at, int valueClass, Path& scratch) const {
    if (isBoldlyOutlined()) {
        scratch.clear();
        scratch.add(at);
        scratch.endPart();
        return canvas.stroke(scratch, true, area_.outlineColor, area_.outlineWidth);
    }
    const QRgb fill = pattern_ == FillPattern::Clear ? 0 : colorOf(area_, valueClass);
    const double strength = pattern_ == FillPattern::Solid ? kFaintestOutline : 1;
    canvas.dot(at, mixed(fill, area_.outlineColor, unsigned(256 * strength * std::min(area_.outlineWidth, 1.0))));
}

Style selectionStyle(const Style& layerStyle, const QColor& color) {
    QColor tint = color;
    tint.setAlpha(color.alpha() * 2 / 5);
    Style style;
    style.area = {tint, FillPattern::Solid, color, Size::fromPixels(2)};
    style.line.color = color;
    style.line.width = Size::fromPixels(layerStyle.line.width.pixels(kDefaultLineWidth) + 2);
    style.marker = {color, layerStyle.marker.style,
                    Size::fromPixels(layerStyle.marker.size.pixels(kDefaultMarkerSize) + 3), Qt::white, Size()};
    return style;
}

QImage swatch(Style style, SymbolKind kind, QSize size, double pixelRatio, int valueClass) {
    limit(style.area.outlineWidth, kHairline, size.height() / 6.0);
    limit(style.line.width, kDefaultLineWidth, size.height() / 3.0);
    limit(style.line.outlineWidth, 0, size.height() / 8.0);
    limit(style.marker.size, kDefaultMarkerSize, size.height() - 3.0);
    limit(style.marker.outlineWidth, kHairline, 2);
    const Symbols symbols(style, pixelRatio);

    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(reinterpret_cast<QRgb*>(image.bits()), image.width(), 0, image.height());
    const double inset = std::floor(symbols.reach(kind)) + 0.5;
    const double right = image.width() - inset, bottom = image.height() - inset;
    const Vertex middle{image.width() / 2.0, image.height() / 2.0};
    Path scratch;
    switch (kind) {
        case SymbolKind::Area:
            symbols.drawArea(canvas, pathThrough({{inset, inset}, {right, inset}, {right, bottom}, {inset, bottom}}),
                             image.width(), valueClass);
            break;
        case SymbolKind::Line:
            symbols.drawLine(canvas, pathThrough({{inset, middle.y}, {right, middle.y}}), valueClass);
            break;
        case SymbolKind::Marker: symbols.drawMarker(canvas, middle, valueClass, scratch); break;
    }
    for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(image.bits()), image.width() * image.height())) {
        pixel = scaled(pixel, (100 - std::clamp(style.transparency, 0, 100)) * 256 / 100);
    }
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

}  // namespace mappack
