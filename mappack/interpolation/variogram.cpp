#include "mappack/interpolation/variogram.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mappack {
namespace {

constexpr std::size_t kMostSamples = 1500;
constexpr int kLagCount = 20;
constexpr int kNuggetSteps = 20;
/// Without some nugget the Gaussian model's equations are all but singular.
constexpr double kLeastGaussianNugget = 1e-3;

struct Lag {
    double distance = 0;
    double semivariance = 0;
    double pairs = 0;
};

double shapeOf(Semivariance model, double h) {
    switch (model) {
        case Semivariance::PowerLaw: return h * std::sqrt(h);
        case Semivariance::Exponential: return 1 - std::exp(-3 * h);
        case Semivariance::Gaussian: return 1 - std::exp(-3 * h * h);
        case Semivariance::Spherical: return h < 1 ? h * (1.5 - 0.5 * h * h) : 1;
        case Semivariance::Circular:
            return h < 1 ? 2 / std::numbers::pi * (h * std::sqrt(1 - h * h) + std::asin(h)) : 1;
        case Semivariance::Linear: break;
    }
    return h;
}

/// Calls `visit(distance, difference)` for the pairs of an evenly thinned choice of the samples.
void forEachPair(std::span<const Sample> samples, auto visit) {
    const std::size_t step = samples.size() / kMostSamples + 1;
    for (std::size_t i = 0; i < samples.size(); i += step) {
        for (std::size_t k = 0; k < i; k += step) {
            const double dx = samples[i].x - samples[k].x, dy = samples[i].y - samples[k].y;
            visit(std::sqrt(dx * dx + dy * dy), samples[i].value - samples[k].value);
        }
    }
}

std::vector<Lag> measureLags(std::span<const Sample> samples, double reach) {
    std::vector<Lag> lags(kLagCount);
    forEachPair(samples, [&](double distance, double difference) {
        if (distance >= reach) return;
        Lag& lag = lags[std::min(int(distance / reach * kLagCount), kLagCount - 1)];
        lag = {lag.distance + distance, lag.semivariance + difference * difference / 2, lag.pairs + 1};
    });
    std::erase_if(lags, [](const Lag& lag) { return lag.distance == 0; });
    for (Lag& lag : lags) lag = {lag.distance / lag.pairs, lag.semivariance / lag.pairs, lag.pairs};
    return lags;
}

/// How much of the lags' weighted sum of squares `variogram` explains once it is given the best sill.
double explained(const Variogram& variogram, std::span<const Lag> lags) {
    double product = 0, square = 0;
    for (const Lag& lag : lags) {
        const double weight = lag.pairs / (lag.distance * lag.distance);
        const double expected = variogram(lag.distance);
        product += weight * expected * lag.semivariance;
        square += weight * expected * expected;
    }
    return product * product / square;
}

}  // namespace

double Variogram::operator()(double distance) const {
    return distance == 0 ? 0 : nugget + (1 - nugget) * shapeOf(model, distance / range);
}

Variogram fitVariogram(std::span<const Sample> samples, Semivariance model) {
    double sum = 0, pairs = 0;
    forEachPair(samples, [&](double distance, double) {
        sum += distance;
        ++pairs;
    });
    const double reach = sum > 0 ? sum / pairs : 1;
    const double leastNugget = model == Semivariance::Gaussian ? kLeastGaussianNugget : 0;
    const std::vector<Lag> lags = measureLags(samples, reach);

    Variogram best{model, 2 * reach, leastNugget};
    if (lags.size() < 3) return best;
    double bestFit = explained(best, lags);
    for (int rangeStep = 2; rangeStep <= 2 * kLagCount; ++rangeStep) {
        for (int nuggetStep = 0; nuggetStep < kNuggetSteps; ++nuggetStep) {
            const Variogram candidate{model, reach * rangeStep / kLagCount,
                                      std::max(double(nuggetStep) / kNuggetSteps, leastNugget)};
            if (const double fit = explained(candidate, lags); fit > bestFit) {
                best = candidate;
                bestFit = fit;
            }
        }
    }
    return best;
}

}  // namespace mappack
