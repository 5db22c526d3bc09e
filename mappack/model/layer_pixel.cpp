#include "mappack/model/layer_pixel.h"

#include <cmath>

#include "mappack/model/error.h"
#include "mappack/model/parallel.h"

namespace mappack {
namespace {

constexpr double kMostCells = 1e8;
constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

}  // namespace

void PixelLayer::setCuttingPolygon(Geometry polygon, const CoordinateSystem& system) {
    cuttingPolygon_ = std::move(polygon);
    cuttingSystem_ = system;
    notifyChanged();
}

std::optional<Geometry> PixelLayer::cuttingPolygonIn(const CoordinateSystem& system) const {
    if (!cuttingPolygon_) return std::nullopt;
    const CoordinateTransform transform(cuttingSystem_, system);
    const GeometryView polygon = *cuttingPolygon_;
    Geometry converted(ShapeType::Polygon);
    for (std::size_t i = 0; i < polygon.partCount(); ++i) {
        std::vector<Point> ring(polygon.part(i).begin(), polygon.part(i).end());
        transform.apply(ring);
        std::erase_if(ring, [](Point point) { return !std::isfinite(point.x + point.y); });
        converted.addPart(ring);
    }
    return converted;
}

GridLayer::GridLayer(const QString& name, const CoordinateSystem& system, const Extent& extent, int columns, int rows)
    : extent_(extent), columns_(columns), rows_(rows) {
    if (!(extent.width() > 0 && extent.height() > 0)) throw Error("A grid needs an extent that has an area.");
    if (columns < 1 || rows < 1 || double(columns) * rows > kMostCells) {
        throw Error(QString("A grid cannot have %1 by %2 cells.").arg(columns).arg(rows));
    }
    values_.assign(std::size_t(columns) * rows, kNoValue);
    setName(name);
    setCoordinateSystem(system);
}

void GridLayer::setValues(std::vector<float> values) {
    if (values.size() != values_.size()) throw Error("A grid needs one value for each of its cells.");
    values_ = std::move(values);
    float lowest = kNoValue, highest = kNoValue;
    for (float& value : values_) {
        if (std::isinf(value)) value = kNoValue;
        lowest = std::fmin(lowest, value);
        highest = std::fmax(highest, value);
    }
    minimum_ = ramp_.minimum = std::isnan(lowest) ? 0 : lowest;
    maximum_ = ramp_.maximum = std::isnan(highest) ? 0 : highest;
    ramp_.middle = (minimum_ + maximum_) / 2;
    ramp_.legendStep = (maximum_ - minimum_) / 10;
    notifyChanged();
}

void GridLayer::setRamp(const ColorRamp& ramp) {
    ramp_ = ramp;
    notifyChanged();
}

double GridLayer::valueAt(Point point) const {
    if (!extent_.contains(point)) return kNoValue;
    const int column = std::min(int((point.x - extent_.xmin) / extent_.width() * columns_), columns_ - 1);
    const int row = std::min(int((extent_.ymax - point.y) / extent_.height() * rows_), rows_ - 1);
    return values_[std::size_t(row) * columns_ + column];
}

// Catmull-Rom splines between the centres of the cells, so that a coarse grid shows neither blocks nor creases.
double GridLayer::smoothValue(double column, double row) const {
    const auto spline = [](double position, int count, auto valueOf) {
        const double clamped = std::clamp(position - 0.5, 0.0, count - 1.0);
        const int first = int(clamped);
        const double t = clamped - first;
        const double a = valueOf(std::max(first - 1, 0)), b = valueOf(first);
        const double c = valueOf(std::min(first + 1, count - 1)), d = valueOf(std::min(first + 2, count - 1));
        return b + 0.5 * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
    };
    return spline(row, rows_, [&](int y) {
        return spline(column, columns_, [&](int x) { return values_[std::size_t(y) * columns_ + x]; });
    });
}

PixelPatch GridLayer::read(const PixelWindow& window) {
    QImage image(window.size, QImage::Format_ARGB32_Premultiplied);
    QRgb* pixels = reinterpret_cast<QRgb*>(image.bits());
    const int width = image.width();
    const double columnsPerUnit = columns_ / extent_.width(), rowsPerUnit = rows_ / extent_.height();
    const double left = (window.extent.xmin - extent_.xmin) * columnsPerUnit;
    const double top = (extent_.ymax - window.extent.ymax) * rowsPerUnit;
    const double across = window.extent.width() * columnsPerUnit / width;
    const double down = window.extent.height() * rowsPerUnit / image.height();
    parallelFor(image.height(), 16, [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[y * width + x] = ramp_.colorOf(smoothValue(left + (x + 0.5) * across, top + (y + 0.5) * down));
            }
        }
    });
    return {window.extent, image};
}

}  // namespace mappack
