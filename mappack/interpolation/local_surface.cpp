#include "mappack/interpolation/local_surface.h"

#include <Eigen/LU>
#include <algorithm>
#include <array>
#include <cmath>
#include <nanoflann.hpp>
#include <numbers>

namespace mappack {
namespace {

constexpr int kPatchSamples = 20;
constexpr int kBlendedPatches = 6;
/// How far a patch may swing beyond the values of its samples, as a share of their range. A thin plate would otherwise
/// run away outside the samples and between close ones that differ.
constexpr double kOvershoot = 0.2;
constexpr int kTrendTerms = 3;
constexpr int kMostUnknowns = kPatchSamples + kTrendTerms;

using Equations = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, kMostUnknowns, kMostUnknowns>;
using Unknowns = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, kMostUnknowns, 1>;

double distance(const Sample& sample, double x, double y) {
    return std::sqrt((sample.x - x) * (sample.x - x) + (sample.y - y) * (sample.y - y));
}

/// The samples as nanoflann wants to see them.
struct Cloud {
    std::span<const Sample> samples;

    std::size_t kdtree_get_point_count() const { return samples.size(); }
    double kdtree_get_pt(std::size_t i, std::size_t axis) const { return axis == 0 ? samples[i].x : samples[i].y; }
    bool kdtree_get_bbox(auto&) const { return false; }
};

}  // namespace

struct LocalSurface::Patch {
    int count = 0;
    double lowest = 0;
    double highest = 0;
    std::array<std::uint32_t, kPatchSamples> members{};
    std::array<double, kPatchSamples> weights{};
    std::array<double, kTrendTerms> trend{};  ///< The level at the patch's own sample, and the slopes in x and y.
};

class LocalSurface::Neighbours {
public:
    explicit Neighbours(std::span<const Sample> samples) : cloud_{samples}, tree_(2, cloud_) {}

    /// Fills `found` with the samples nearest to (x, y), the nearest first, and returns how many there are.
    template <std::size_t Count>
    int find(double x, double y, std::array<std::uint32_t, Count>& found) const {
        const double place[] = {x, y};
        std::array<double, Count> squares;
        return int(tree_.knnSearch(place, Count, found.data(), squares.data()));
    }

private:
    Cloud cloud_;
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Cloud>, Cloud, 2> tree_;
};

LocalSurface::LocalSurface(std::vector<Sample> samples, Kernel kernel, Trend trend)
    : samples_(std::move(samples)),
      kernel_(std::move(kernel)),
      trend_(trend),
      lowest_(std::ranges::min(samples_, {}, &Sample::value).value),
      highest_(std::ranges::max(samples_, {}, &Sample::value).value),
      neighbours_(std::make_unique<Neighbours>(samples_)),
      patches_(samples_.size()) {}

LocalSurface::~LocalSurface() = default;

void LocalSurface::fitPatch(std::size_t index) {
    const Sample& centre = samples_[index];
    Patch& patch = patches_[index];
    const int count = patch.count = neighbours_->find(centre.x, centre.y, patch.members);
    const int terms = trend_ == Trend::Plane ? kTrendTerms : 1;

    Equations equations = Equations::Zero(count + terms, count + terms);
    Unknowns values = Unknowns::Zero(count + terms);
    double reach = 0;
    for (int i = 0; i < count; ++i) {
        const Sample& member = samples_[patch.members[i]];
        values(i) = member.value - centre.value;
        reach = std::max(reach, distance(member, centre.x, centre.y));
        for (int k = 0; k < i; ++k) {
            equations(i, k) = equations(k, i) = kernel_(distance(samples_[patch.members[k]], member.x, member.y));
        }
    }

    const double overshoot = kOvershoot * (values.maxCoeff() - values.minCoeff());
    patch.lowest = centre.value + values.minCoeff() - overshoot;
    patch.highest = centre.value + values.maxCoeff() + overshoot;

    // With all entries near 1, full pivoting can tell a slope that the samples leave open, as when they lie in a line.
    const double kernelScale = std::max(equations.cwiseAbs().maxCoeff(), 1e-300);
    if (reach == 0) reach = 1;
    equations /= kernelScale;
    for (int i = 0; i < count; ++i) {
        const Sample& member = samples_[patch.members[i]];
        const double trend[] = {1, (member.x - centre.x) / reach, (member.y - centre.y) / reach};
        for (int term = 0; term < terms; ++term) equations(i, count + term) = equations(count + term, i) = trend[term];
    }
    const Unknowns solution = equations.fullPivLu().solve(values);
    for (int i = 0; i < count; ++i) patch.weights[i] = solution(i) / kernelScale;
    patch.trend[0] = centre.value + solution(count);
    for (int term = 1; term < terms; ++term) patch.trend[term] = solution(count + term) / reach;
}

double LocalSurface::valueAt(double x, double y) const {
    std::array<std::uint32_t, kBlendedPatches + 1> nearest;
    const int found = neighbours_->find(x, y, nearest);
    const double reach = distance(samples_[nearest[found - 1]], x, y) * (1 + 1e-6);

    double weights = 0, weighted = 0;
    for (int i = 0; i < std::min(found, kBlendedPatches); ++i) {
        const Sample& centre = samples_[nearest[i]];
        const double away = distance(centre, x, y);
        if (away < 1e-9) return centre.value;
        const Patch& patch = patches_[nearest[i]];
        double value = patch.trend[0] + patch.trend[1] * (x - centre.x) + patch.trend[2] * (y - centre.y);
        for (int k = 0; k < patch.count; ++k) {
            value += patch.weights[k] * kernel_(distance(samples_[patch.members[k]], x, y));
        }
        const double share = (reach - away) / away;
        weights += share * share;
        weighted += share * share * std::clamp(value, patch.lowest, patch.highest);
    }
    return std::clamp(weighted / weights, lowest_, highest_);
}

void LocalSurface::fillRow(double y, std::span<float> row) const {
    for (std::size_t column = 0; column < row.size(); ++column) row[column] = float(valueAt(double(column) + 0.5, y));
}

LocalSurface::Kernel splineKernel(double tension) {
    constexpr double kThinPlateBelow = 1e-5;
    if (tension < kThinPlateBelow) return [](double r) { return r > 0 ? r * r * std::log(r) : 0; };
    return [tension](double r) {
        const double x = tension * r;
        if (x == 0) return 0.0;
        return -(std::log(x / 2) + std::numbers::egamma + (x < 40 ? std::cyl_bessel_k(0, x) : 0));
    };
}

}  // namespace mappack
