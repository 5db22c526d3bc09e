#include "mappack/model/color_ramp.h"

#include <algorithm>
#include <cmath>

namespace mappack {

QRgb ColorRamp::colorOf(double value) const {
    if (std::isnan(value)) return 0;
    const bool lower = value < middle;
    const double first = lower ? minimum : middle, last = lower ? middle : maximum;
    const QRgb from = (lower ? startColor : middleColor).rgb(), to = (lower ? middleColor : endColor).rgb();
    const double share = last > first ? std::clamp((value - first) / (last - first), 0.0, 1.0) : 0;
    const auto channel = [&](int (*of)(QRgb)) { return int(std::lround(of(from) + (of(to) - of(from)) * share)); };
    return qRgb(channel(qRed), channel(qGreen), channel(qBlue));
}

std::vector<double> ColorRamp::legendValues() const {
    constexpr double kMostSteps = 100;
    if (!(legendStep > 0 && maximum > minimum)) return {minimum};
    const int steps = int(std::min((maximum - minimum) / legendStep + 1e-6, kMostSteps));
    std::vector<double> values;
    for (int i = 0; i <= steps; ++i) values.push_back(minimum + i * legendStep);
    return values;
}

}  // namespace mappack
