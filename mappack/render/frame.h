#pragma once

#include <QImage>
#include <functional>

#include "mappack/render/canvas.h"
#include "mappack/render/view.h"

namespace mappack {

/// A picture being drawn: where the map lies in its device pixels, and how it is cut into bands for the cores.
class Frame {
public:
    /// `image` has the view's device size and 32 bits a pixel. All three must outlive the frame.
    Frame(QImage& image, const View& view, const CoordinateSystem& system);

    const View& view() const { return view_; }
    const CoordinateSystem& system() const { return system_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Device pixels in a unit of the map.
    double scale() const { return scale_; }

    Vertex toDevice(Point point) const {
        constexpr double kFarthest = 1e12;
        return {std::clamp((point.x - origin_.x) * scale_, -kFarthest, kFarthest),
                std::clamp((origin_.y - point.y) * scale_, -kFarthest, kFarthest)};
    }
    /// Makes `path` the geometry in device pixels, without the vertices that lie within a pixel of the one before.
    void trace(GeometryView geometry, Path& path) const;

    int bandCount() const { return (height_ + kBandHeight - 1) / kBandHeight; }
    /// The band that holds the device position `y`, or the nearest one.
    int bandAt(double y) const { return int(std::clamp(y, 0.0, height_ - 1.0)) / kBandHeight; }
    /// Calls `draw` for each band, on all cores. All that it draws is made transparent as one, by so many percent.
    void drawBands(int transparency, const std::function<void(Canvas& canvas, int band)>& draw) const;

private:
    static constexpr int kBandHeight = 32;

    const View& view_;
    const CoordinateSystem& system_;
    QRgb* pixels_;
    int width_;
    int height_;
    Point origin_;
    double scale_;
};

}  // namespace mappack
