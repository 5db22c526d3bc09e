#include "mappack/interpolation/density.h"

#include <algorithm>
#include <cmath>

namespace mappack {
namespace {

constexpr double kDeviationsPerRadius = 3;
constexpr double kDeviationsOfReach = 4;
/// A narrower bell could fall between the centres of the cells.
constexpr double kLeastDeviation = 0.75;
constexpr double kMostDeviation = 1e4;

}  // namespace

DensitySurface::DensitySurface(std::vector<Sample> samples, double radius, int width)
    : samples_(std::move(samples)),
      deviation_(std::clamp(radius / kDeviationsPerRadius, kLeastDeviation, kMostDeviation)),
      reach_(std::ceil(deviation_ * kDeviationsOfReach)) {
    std::erase_if(samples_, [&](const Sample& sample) { return sample.x < -reach_ || sample.x >= width + reach_; });
    std::ranges::stable_sort(samples_, {}, &Sample::y);
}

// A bell is the product of a vertical and a horizontal one. So the samples are first dropped onto the row, each
// weighted by its vertical bell, and then the row is blurred once.
void DensitySurface::fillRow(double y, std::span<float> row) const {
    const auto bell = [this](double distance) {
        return std::exp(-distance * distance / (2 * deviation_ * deviation_));
    };
    const int margin = int(reach_) + 1;
    std::vector<double> dropped(row.size() + 2 * margin + 1);
    for (auto sample = std::ranges::lower_bound(samples_, y - reach_, {}, &Sample::y);
         sample != samples_.end() && sample->y <= y + reach_; ++sample) {
        const double position = sample->x - 0.5 + margin;
        const double height = sample->value * bell(sample->y - y);
        const auto cell = std::size_t(position);
        dropped[cell] += height * (1 - (position - double(cell)));
        dropped[cell + 1] += height * (position - double(cell));
    }
    std::vector<double> sums(row.size());
    for (int offset = -margin; offset <= margin; ++offset) {
        const double weight = bell(offset);
        const double* source = &dropped[margin + offset];
        for (std::size_t column = 0; column < sums.size(); ++column) sums[column] += weight * source[column];
    }
    std::ranges::transform(sums, row.begin(), [](double sum) { return float(sum); });
}

double estimateRadius(std::span<const Sample> samples) {
    const double count = double(samples.size());
    double meanX = 0, meanY = 0, variance = 0;
    for (const Sample& sample : samples) {
        meanX += sample.x / count;
        meanY += sample.y / count;
    }
    for (const Sample& sample : samples) {
        variance += (std::pow(sample.x - meanX, 2) + std::pow(sample.y - meanY, 2)) / (2 * count);
    }
    return kDeviationsPerRadius * std::max(std::sqrt(variance) * std::pow(count, -1.0 / 6), kLeastDeviation);
}

}  // namespace mappack
