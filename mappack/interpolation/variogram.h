#pragma once

#include <span>

#include "mappack/interpolation/interpolation.h"
#include "mappack/interpolation/samples.h"

namespace mappack {

/// How unlike two values are expected to be, by their distance. Only its shape matters, so the sill is 1.
struct Variogram {
    Semivariance model = Semivariance::PowerLaw;
    double range = 1;
    double nugget = 0;

    double operator()(double distance) const;
};

/// The variogram of `model` that comes closest, in weighted least squares, to the differences between the samples.
Variogram fitVariogram(std::span<const Sample> samples, Semivariance model);

}  // namespace mappack
