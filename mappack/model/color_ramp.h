#pragma once

#include <QColor>
#include <vector>

namespace mappack {

/// A continuous scale of colours for the values of a grid.
struct ColorRamp {
    QColor startColor = Qt::blue;
    QColor middleColor = Qt::green;
    QColor endColor = Qt::red;
    double minimum = 0;
    double middle = 0.5;
    double maximum = 1;
    double legendStep = 0.1;  ///< The distance between the values that the legend lists.

    /// Values beyond the ends get the colours of the ends, and NaN is transparent.
    QRgb colorOf(double value) const;
    /// The values that the legend lists, rising from `minimum`.
    std::vector<double> legendValues() const;

    bool operator==(const ColorRamp&) const = default;
};

}  // namespace mappack
