#include "mappack/interpolation/inverse_distance.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GLIBC__)
#define WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define WIDEST_VECTORS
#endif

namespace mappack {
namespace {

/// Keeps the weight finite in a cell whose centre is a sample.
constexpr float kLeastSquaredDistance = 1e-12f;
/// Single-precision sums are moved into double-precision ones after so many samples.
constexpr std::size_t kSamplesPerSum = 512;

WIDEST_VECTORS void addCubicWeights(std::span<const Sample> samples, double y, int width, float* __restrict weights,
                                    float* __restrict weighted) {
    for (const Sample& sample : samples) {
        const float left = float(0.5 - sample.x);
        const float rise = float((y - sample.y) * (y - sample.y)) + kLeastSquaredDistance;
        const float value = float(sample.value);
        for (int column = 0; column < width; ++column) {
            const float run = left + float(column);
            const float square = run * run + rise;
            const float weight = 1 / (square * std::sqrt(square));
            weights[column] += weight;
            weighted[column] += weight * value;
        }
    }
}

void sumCubic(std::span<const Sample> samples, double y, std::span<double> weights, std::span<double> weighted) {
    const std::size_t width = weights.size();
    std::vector<float> sums;
    for (std::size_t first = 0; first < samples.size(); first += kSamplesPerSum) {
        sums.assign(2 * width, 0);
        addCubicWeights(samples.subspan(first, std::min(kSamplesPerSum, samples.size() - first)), y, int(width),
                        sums.data(), sums.data() + width);
        for (std::size_t column = 0; column < width; ++column) {
            weights[column] += sums[column];
            weighted[column] += sums[width + column];
        }
    }
}

void sumAnyPower(std::span<const Sample> samples, double exponent, double y, std::span<double> weights,
                 std::span<double> weighted) {
    for (std::size_t column = 0; column < weights.size(); ++column) {
        for (const Sample& sample : samples) {
            const double run = double(column) + 0.5 - sample.x, rise = y - sample.y;
            const double weight = std::pow(run * run + rise * rise + kLeastSquaredDistance, -exponent / 2);
            weights[column] += weight;
            weighted[column] += weight * sample.value;
        }
    }
}

}  // namespace

InverseDistanceSurface::InverseDistanceSurface(std::vector<Sample> samples, double exponent)
    : samples_(std::move(samples)), exponent_(exponent) {
    const auto [lowest, highest] = std::ranges::minmax(samples_, {}, &Sample::value);
    lowest_ = lowest.value;
    range_ = highest.value - lowest.value;
    for (Sample& sample : samples_) sample.value = range_ > 0 ? (sample.value - lowest_) / range_ : 0;
}

void InverseDistanceSurface::fillRow(double y, std::span<float> row) const {
    std::vector<double> weights(row.size()), weighted(row.size());
    if (exponent_ == 3) {
        sumCubic(samples_, y, weights, weighted);
    } else {
        sumAnyPower(samples_, exponent_, y, weights, weighted);
    }
    for (std::size_t column = 0; column < row.size(); ++column) {
        row[column] = float(lowest_ + range_ * weighted[column] / weights[column]);
    }
}

}  // namespace mappack
