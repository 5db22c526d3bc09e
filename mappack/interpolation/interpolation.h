#pragma once

#include <variant>

#include "mappack/model/layer_pixel.h"
#include "mappack/model/layer_vector.h"

namespace mappack {

enum class Semivariance { PowerLaw, Exponential, Gaussian, Spherical, Circular, Linear };

/// The mean of all points, weighted by their distance to the power of -`exponent`.
struct InverseDistance {
    double exponent = 3;
};

/// Ordinary kriging on the nearest points, with the model's range and nugget fitted to the data.
struct Kriging {
    Semivariance model = Semivariance::PowerLaw;
};

/// Splines through the nearest points. Tension is per cell; little of it gives a thin plate.
struct Splines {
    double tension = 1e-9;
};

/// A Gaussian bell for each point, as high as its value, that has all but vanished at `radius`.
struct Heatmap {
    /// In the grid's coordinate system. See `estimatedRadius`.
    double radius = 0;
};

using InterpolationMethod = std::variant<InverseDistance, Kriging, Splines, Heatmap>;

/// Fills `grid` from the values of `field`, on all cores:
///
///     auto grid = std::make_shared<GridLayer>("_grid", points.coordinateSystem(), extent, 1024, 424);
///     interpolate(*grid, points, "POP", Kriging{Semivariance::Spherical}, progress);
///
/// A heatmap with an empty `field` counts the points. Lines and polygons count as their centroids, and shapes whose
/// value is null or no number are left out. Kriging and splines stay within the range of the values.
/// Throws `Error`, leaving the grid as it was, when the field is missing or no shape has a value.
void interpolate(GridLayer& grid, const TGIS_LayerVector& points, const QString& field,
                 const InterpolationMethod& method, const Progress& progress = {});

/// A heatmap radius that suits the number and the spread of the points, in the grid's coordinate system.
double estimatedRadius(const TGIS_LayerVector& points, const GridLayer& grid);

}  // namespace mappack
