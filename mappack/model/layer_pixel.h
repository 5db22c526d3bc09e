#pragma once

#include <QImage>
#include <optional>
#include <span>
#include <vector>

#include "mappack/model/color_ramp.h"
#include "mappack/model/layer.h"

namespace mappack {

/// A rectangle in a pixel layer's own coordinate system, and the number of pixels wanted for it.
struct PixelWindow {
    Extent extent;
    QSize size;

    friend bool operator==(const PixelWindow&, const PixelWindow&) = default;
};

/// A north-up picture in premultiplied ARGB, and the rectangle that it covers. A null image is no picture.
struct PixelPatch {
    Extent extent;
    QImage image;
};

/// A layer that is a picture. Of its style only the transparency counts.
class PixelLayer : public Layer {
public:
    /// A picture of the window, which must lie within `extent()`. It may cover more, and in another resolution.
    /// Throws an `Error` that names the source.
    virtual PixelPatch read(const PixelWindow& window) = 0;
    /// The same without waiting for a server: it gives what is at hand, and `changed` tells when there is more.
    virtual PixelPatch readAtHand(const PixelWindow& window) { return read(window); }

    /// Only what lies inside `polygon`, whose coordinates are in `system`, is drawn.
    void setCuttingPolygon(Geometry polygon, const CoordinateSystem& system);
    /// None when the layer is drawn whole.
    std::optional<Geometry> cuttingPolygonIn(const CoordinateSystem& system) const;

private:
    std::optional<Geometry> cuttingPolygon_;
    CoordinateSystem cuttingSystem_;
};

/// Numbers in the cells of a rectangle, kept in memory and drawn smoothly through a colour ramp.
class GridLayer : public PixelLayer {
public:
    /// All cells start without a value. Throws `Error` for an extent without area, or for no or too many cells.
    GridLayer(const QString& name, const CoordinateSystem& system, const Extent& extent, int columns, int rows);

    QString className() const override { return "GridLayer"; }
    Extent extent() const override { return extent_; }
    PixelPatch read(const PixelWindow& window) override;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    /// Row by row, from the top. NaN is a cell without a value.
    std::span<const float> values() const { return values_; }
    /// Takes a value for every cell, and spreads the ramp from the smallest to the largest.
    void setValues(std::vector<float> values);
    /// The value of the cell that holds `point`; NaN outside the grid.
    double valueAt(Point point) const;
    /// Both are 0 while no cell has a value.
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }

    const ColorRamp& ramp() const { return ramp_; }
    void setRamp(const ColorRamp& ramp);

private:
    double smoothValue(double column, double row) const;

    Extent extent_;
    int columns_;
    int rows_;
    std::vector<float> values_;
    double minimum_ = 0;
    double maximum_ = 0;
    ColorRamp ramp_;
};

}  // namespace mappack
