#include "mappack/render/frame.h"

#include <cmath>

#include "mappack/model/parallel.h"

namespace mappack {

Frame::Frame(QImage& image, const View& view, const CoordinateSystem& system)
    : view_(view),
      system_(system),
      pixels_(reinterpret_cast<QRgb*>(image.bits())),
      width_(image.width()),
      height_(image.height()),
      origin_(view.toMap({0, 0})),
      scale_(view.zoom * view.pixelRatio) {}

void Frame::trace(GeometryView geometry, Path& path) const {
    path.clear();
    const double pixel = 1 / scale_;
    for (std::size_t i = 0; i < geometry.partCount(); ++i) {
        const std::span<const Point> part = geometry.part(i);
        if (part.empty()) continue;
        const Point* kept = &part.front();
        path.add(toDevice(*kept));
        for (const Point& point : part) {
            if (std::abs(point.x - kept->x) + std::abs(point.y - kept->y) < pixel) continue;
            kept = &point;
            path.add(toDevice(point));
        }
        if (geometry.type == ShapeType::Arc && kept != &part.back()) path.add(toDevice(part.back()));
        path.endPart();
    }
}

void Frame::drawBands(int transparency, const std::function<void(Canvas&, int)>& draw) const {
    if (transparency >= 100) return;
    parallelFor(height_, kBandHeight, [&](std::size_t top, std::size_t bottom) {
        const int band = int(top) / kBandHeight;
        Canvas canvas(pixels_ + top * width_, width_, int(top), int(bottom));
        if (transparency <= 0) return draw(canvas, band);
        std::vector<QRgb> sheet((bottom - top) * width_);
        Canvas sheetCanvas(sheet.data(), width_, int(top), int(bottom));
        draw(sheetCanvas, band);
        canvas.overlay(sheet.data(), (100 - transparency) * 255 / 100);
    });
}

}  // namespace mappack
