#include <cmath>

#include "mappack/render/blend.h"
#include "mappack/render/layer_drawing.h"

namespace mappack {
namespace {

constexpr int kMeshSpacing = 16;
constexpr int kLargestRead = 4096;

Point between(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

/// Converts device pixels to a layer's own coordinates: exactly at its nodes, and linearly between them.
class Mesh {
public:
    /// `area` is the part of the map to cover.
    Mesh(const Frame& frame, const Extent& area, const CoordinateSystem& target)
        : topLeft_(frame.toDevice({area.xmin, area.ymax})),
          size_(area.width() * frame.scale(), area.height() * frame.scale()),
          columns_(int(size_.width() / kMeshSpacing) + 1),
          rows_(int(size_.height() / kMeshSpacing) + 1) {
        for (int row = 0; row <= rows_; ++row) {
            for (int column = 0; column <= columns_; ++column) {
                nodes_.push_back({std::lerp(area.xmin, area.xmax, double(column) / columns_),
                                  std::lerp(area.ymax, area.ymin, double(row) / rows_)});
            }
        }
        CoordinateTransform(frame.system(), target).apply(nodes_);
    }

    /// What to read of a layer that covers `extent`. The size is empty if nothing of it shows.
    PixelWindow window(const Extent& extent) const {
        Extent covered;
        for (const Point& node : nodes_) {
            if (std::isfinite(node.x + node.y)) covered.include(node);
        }
        covered = overlap(covered, extent);
        if (!(covered.width() > 0 && covered.height() > 0)) return {};
        return {covered, size_.toSize().boundedTo({kLargestRead, kLargestRead})};
    }

    /// Not finite for a pixel outside the mesh or outside the layer's system.
    Point at(int x, int y) const {
        const double across = (x + 0.5 - topLeft_.x) / size_.width() * columns_;
        const double down = (y + 0.5 - topLeft_.y) / size_.height() * rows_;
        if (!(across >= 0 && across < columns_ && down >= 0 && down < rows_)) return {NAN, NAN};
        const Point* above = &nodes_[std::size_t(down) * (columns_ + 1) + std::size_t(across)];
        const Point* below = above + columns_ + 1;
        const double t = across - int(across);
        return between(between(above[0], above[1], t), between(below[0], below[1], t), down - int(down));
    }

private:
    Vertex topLeft_;
    QSizeF size_;
    int columns_;
    int rows_;
    std::vector<Point> nodes_;
};

/// Bilinear look-up in a patch.
class Sampler {
public:
    explicit Sampler(const PixelPatch& patch)
        : extent_(patch.extent),
          pixels_(reinterpret_cast<const QRgb*>(patch.image.constBits())),
          width_(patch.image.width()),
          height_(patch.image.height()) {}

    QRgb at(Point point) const {
        if (!extent_.contains(point)) return 0;
        const double x = std::clamp((point.x - extent_.xmin) / extent_.width() * width_ - 0.5, 0.0, width_ - 1.0);
        const double y = std::clamp((extent_.ymax - point.y) / extent_.height() * height_ - 0.5, 0.0, height_ - 1.0);
        const QRgb* above = pixels_ + std::size_t(y) * width_ + std::size_t(x);
        const QRgb* below = int(y) + 1 < height_ ? above + width_ : above;
        const int right = int(x) + 1 < width_;
        const auto shareOf = [](double position) {
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, and std::lround is a library call here
            return unsigned((position - int(position)) * 256 + 0.5);
        };
        return mixed(mixed(above[0], above[right], shareOf(x)), mixed(below[0], below[right], shareOf(x)), shareOf(y));
    }

private:
    Extent extent_;
    const QRgb* pixels_;
    int width_;
    int height_;
};

}  // namespace

void drawPixels(const Frame& frame, PixelLayer& layer, bool waitForServers) {
    const Extent area = overlap(frame.view().extent(), layer.extentIn(frame.system()));
    if (area.isEmpty()) return;
    const Mesh mesh(frame, area, layer.coordinateSystem());
    const PixelWindow window = mesh.window(layer.extent());
    if (window.size.isEmpty()) return;
    const PixelPatch patch = waitForServers ? layer.read(window) : layer.readAtHand(window);
    if (patch.image.isNull()) return;

    const Sampler sampler(patch);
    const std::optional<Geometry> cut = layer.cuttingPolygonIn(frame.system());
    Path outline;
    if (cut) frame.trace(*cut, outline);
    frame.drawBands(layer.style().transparency, [&](Canvas& canvas, int) {
        std::vector<QRgb> maskPixels(std::size_t(canvas.width()) * (canvas.bottom() - canvas.top()), cut ? 0 : ~0u);
        Canvas mask(maskPixels.data(), canvas.width(), canvas.top(), canvas.bottom());
        if (cut) mask.fill(outline, ~0u);
        for (int y = canvas.top(); y < canvas.bottom(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const unsigned coverage = qAlpha(mask.row(y)[x]);
                if (coverage) blend(canvas.row(y)[x], sampler.at(mesh.at(x, y)), coverage + (coverage >> 7));
            }
        }
    });
}

}  // namespace mappack
