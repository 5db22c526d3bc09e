#include "mappack/interpolation/interpolation.h"

#include <cmath>

#include "mappack/interpolation/density.h"
#include "mappack/interpolation/inverse_distance.h"
#include "mappack/interpolation/local_surface.h"
#include "mappack/interpolation/variogram.h"
#include "mappack/model/column_numbers.h"
#include "mappack/model/error.h"
#include "mappack/model/planar.h"

namespace mappack {
namespace {

double cellWidth(const GridLayer& grid) { return grid.extent().width() / grid.columns(); }

/// An empty `field` gives every sample the value 1.
std::vector<Sample> samplesOf(const TGIS_LayerVector& points, const QString& field, const GridLayer& grid) {
    const Column* column = field.isEmpty() ? nullptr : &points.column(points.fieldIndex(field));
    const auto geometries = points.geometries(grid.coordinateSystem());
    const Extent extent = grid.extent();
    const double cell = cellWidth(grid);
    std::vector<Sample> samples;
    for (std::size_t row = 0; row < geometries->size(); ++row) {
        const GeometryView geometry = (*geometries)[row];
        const double value = column ? numberOrNan(*column, row) : 1;
        if (geometry.isEmpty() || !std::isfinite(value)) continue;
        const auto add = [&](Point at) {
            samples.push_back({(at.x - extent.xmin) / cell, (extent.ymax - at.y) / cell, value});
        };
        if (geometry.type == ShapeType::MultiPoint) {
            std::ranges::for_each(geometry.points, add);
        } else {
            add(centroid(geometry));
        }
    }
    if (samples.empty()) {
        throw Error(column ? QString("No shape of %1 has a number in the field %2.").arg(points.name(), field)
                           : QString("The layer %1 has no points.").arg(points.name()));
    }
    return samples;
}

/// Works out the cells of `grid` by each of the methods.
struct Generator {
    const GridLayer& grid;
    std::vector<Sample> samples;
    const Progress& progress;

    std::vector<float> operator()(const InverseDistance& method) {
        return cellsOf(InverseDistanceSurface(std::move(samples), method.exponent));
    }

    std::vector<float> operator()(const Kriging& method) {
        return localCells(fitVariogram(samples, method.model), LocalSurface::Trend::Constant);
    }

    std::vector<float> operator()(const Splines& method) {
        return localCells(splineKernel(method.tension), LocalSurface::Trend::Plane);
    }

    std::vector<float> operator()(const Heatmap& method) {
        return cellsOf(DensitySurface(std::move(samples), method.radius / cellWidth(grid), grid.columns()));
    }

    std::vector<float> localCells(LocalSurface::Kernel kernel, LocalSurface::Trend trend) {
        LocalSurface surface(mergeCoincident(std::move(samples)), std::move(kernel), trend);
        const auto fitPatches = [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) surface.fitPatch(i);
        };
        parallelFor(surface.patchCount(), 64, fitPatches, progress);
        return cellsOf(surface);
    }

    std::vector<float> cellsOf(const auto& surface) const {
        const std::size_t columns = grid.columns();
        const double rowHeight = grid.extent().height() / grid.rows() / cellWidth(grid);
        std::vector<float> cells(columns * grid.rows());
        const auto fillRow = [&](std::size_t row, std::size_t) {
            surface.fillRow((double(row) + 0.5) * rowHeight, std::span(cells).subspan(row * columns, columns));
        };
        parallelFor(grid.rows(), 1, fillRow, progress);
        return cells;
    }
};

}  // namespace

void interpolate(GridLayer& grid, const TGIS_LayerVector& points, const QString& field,
                 const InterpolationMethod& method, const Progress& progress) {
    if (field.isEmpty() && !std::holds_alternative<Heatmap>(method)) throw Error("This method needs a field.");
    grid.setValues(std::visit(Generator{grid, samplesOf(points, field, grid), progress}, method));
}

double estimatedRadius(const TGIS_LayerVector& points, const GridLayer& grid) {
    return estimateRadius(samplesOf(points, {}, grid)) * cellWidth(grid);
}

}  // namespace mappack
