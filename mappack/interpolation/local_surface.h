#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "mappack/interpolation/samples.h"

namespace mappack {

/// A surface through the samples, made of radial functions: kriging and splines differ only in the function.
///
/// Each sample has a patch that is fitted to its nearest neighbours, and the patches of the samples nearest to a place
/// are blended there. So the work grows linearly, and the surface has no steps where neighbourhoods change. It never
/// leaves the range of the samples' values.
class LocalSurface {
public:
    enum class Trend { Constant, Plane };
    using Kernel = std::function<double(double distance)>;

    /// `samples` must not be empty, and no two of them may coincide.
    LocalSurface(std::vector<Sample> samples, Kernel kernel, Trend trend);
    ~LocalSurface();

    std::size_t patchCount() const { return samples_.size(); }
    /// Must be called once for every patch before `fillRow`. May run on several threads at once.
    void fitPatch(std::size_t index);
    /// The values at (0.5, y), (1.5, y) and so on. May run on several threads at once.
    void fillRow(double y, std::span<float> row) const;

private:
    struct Patch;
    class Neighbours;

    double valueAt(double x, double y) const;

    std::vector<Sample> samples_;
    Kernel kernel_;
    Trend trend_;
    double lowest_;
    double highest_;
    std::unique_ptr<Neighbours> neighbours_;
    std::vector<Patch> patches_;
};

/// The kernel of a spline with `tension`, which is per unit of distance. Little tension gives a thin plate.
LocalSurface::Kernel splineKernel(double tension);

}  // namespace mappack
