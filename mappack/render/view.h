#pragma once

#include <QPointF>
#include <QSize>

#include "mappack/model/coordinate_system.h"

namespace mappack {

/// What the two have in common; empty if they do not meet.
inline Extent overlap(const Extent& a, const Extent& b) {
    return {std::max(a.xmin, b.xmin), std::max(a.ymin, b.ymin), std::min(a.xmax, b.xmax), std::min(a.ymax, b.ymax)};
}

/// Which part of a map a picture shows. Screen positions are logical pixels (1/96 inch) from its top left corner.
struct View {
    Point centre;
    /// Logical pixels in a unit of the map.
    double zoom = 1;
    QSize size{1, 1};
    /// Device pixels in a logical one.
    double pixelRatio = 1;

    /// The closest view of that size which shows all of `extent`; its zoom is infinite for a point.
    static View fitting(const Extent& extent, QSize size, double pixelRatio = 1) {
        const double zoom = std::min(size.width() / extent.width(), size.height() / extent.height());
        return {extent.centre(), zoom, size, pixelRatio};
    }

    Point toMap(QPointF screen) const {
        return {centre.x + (screen.x() - size.width() / 2.0) / zoom,
                centre.y - (screen.y() - size.height() / 2.0) / zoom};
    }
    QPointF toScreen(Point map) const {
        return {size.width() / 2.0 + (map.x - centre.x) * zoom, size.height() / 2.0 - (map.y - centre.y) * zoom};
    }
    Extent extent() const { return Extent::between(toMap({0, 0}), toMap(QPointF(size.width(), size.height()))); }
    QSize deviceSize() const { return size * pixelRatio; }

    /// The n of the scale 1:n, by the nominal size of the system's unit.
    double scaleDenominator(const CoordinateSystem& system) const {
        constexpr double kPixelsPerMetre = 96 / 0.0254;
        return system.metresPerUnit() * kPixelsPerMetre / zoom;
    }

    friend bool operator==(const View&, const View&) = default;
};

}  // namespace mappack
