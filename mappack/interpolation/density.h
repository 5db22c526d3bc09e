#pragma once

#include <span>
#include <vector>

#include "mappack/interpolation/samples.h"

namespace mappack {

/// The sum of one Gaussian bell for each sample, as high as the sample's value.
class DensitySurface {
public:
    /// A bell has all but vanished at `radius`, which is three standard deviations. Rows are `width` cells long.
    DensitySurface(std::vector<Sample> samples, double radius, int width);

    /// The values at (0.5, y), (1.5, y) and so on. May run on several threads at once.
    void fillRow(double y, std::span<float> row) const;

private:
    std::vector<Sample> samples_;  ///< Those within reach of a row's cells, from the top down.
    double deviation_;
    double reach_;
};

/// A radius that suits the number and the spread of the samples (Scott's rule).
double estimateRadius(std::span<const Sample> samples);

}  // namespace mappack
