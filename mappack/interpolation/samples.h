#pragma once

#include <vector>

namespace mappack {

/// A measured value. The position is counted in cell widths from the top left corner of the grid.
struct Sample {
    double x = 0;
    double y = 0;
    double value = 0;
};

/// `samples` with those at one place replaced by their mean, in an order that does not depend on the given one.
std::vector<Sample> mergeCoincident(std::vector<Sample> samples);

}  // namespace mappack
