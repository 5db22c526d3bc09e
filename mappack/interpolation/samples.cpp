#include "mappack/interpolation/samples.h"

#include <algorithm>
#include <cmath>

namespace mappack {

std::vector<Sample> mergeCoincident(std::vector<Sample> samples) {
    constexpr double kPlacesPerCell = 1e4;
    const auto placeOf = [](const Sample& sample) {
        return std::pair(std::round(sample.y * kPlacesPerCell), std::round(sample.x * kPlacesPerCell));
    };
    std::ranges::sort(samples, {}, placeOf);
    std::vector<Sample> merged;
    for (auto first = samples.begin(); first != samples.end();) {
        auto next = first;
        double sum = 0;
        for (; next != samples.end() && placeOf(*next) == placeOf(*first); ++next) sum += next->value;
        merged.push_back({first->x, first->y, sum / double(next - first)});
        first = next;
    }
    return merged;
}

}  // namespace mappack
