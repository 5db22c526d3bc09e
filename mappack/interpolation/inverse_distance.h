#pragma once

#include <span>
#include <vector>

#include "mappack/interpolation/samples.h"

namespace mappack {

/// The mean of all samples, each weighted by its distance to the power of -`exponent`.
class InverseDistanceSurface {
public:
    /// `samples` must not be empty.
    InverseDistanceSurface(std::vector<Sample> samples, double exponent);

    /// The values at (0.5, y), (1.5, y) and so on. May run on several threads at once.
    void fillRow(double y, std::span<float> row) const;

private:
    std::vector<Sample> samples_;  ///< With values mapped onto 0 to 1, so that single precision is enough.
    double exponent_;
    double lowest_;
    double range_;
};

}  // namespace mappack
