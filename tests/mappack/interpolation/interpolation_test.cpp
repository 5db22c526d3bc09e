#include "mappack/interpolation/interpolation.h"

#include <gmock/gmock.h>

#include <cmath>
#include <random>

#include "mappack/interpolation/variogram.h"
#include "mappack/model/error.h"

namespace mappack {
namespace {

std::vector<InterpolationMethod> localMethods() {
    std::vector<InterpolationMethod> methods{Splines{}, Splines{0.05}};
    for (int model = 0; model <= int(Semivariance::Linear); ++model) methods.push_back(Kriging{Semivariance(model)});
    return methods;
}

class Interpolation : public testing::Test {
protected:
    Interpolation() { points.addField({"V", FieldType::Float}); }

    void add(Point at, const Value& value) { points.setValue(points.addShape(Geometry::point(at)), "V", value); }
    void scatter(int count, const std::function<double(Point)>& valueAt) {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> share(-0.1, 1.1);
        for (int i = 0; i < count; ++i) {
            const Point at{100 + 40 * share(random), 40 * share(random)};
            add(at, valueAt(at));
        }
    }
    /// The largest difference between the grid and `expected` at the centres of the cells.
    double worstError(const std::function<double(Point)>& expected) const {
        double worst = 0;
        for (double x = 100.5; x < 140; x += 1) {
            for (double y = 1; y < 40; y += 2) {
                const double error = std::abs(grid.valueAt({x, y}) - expected({x, y}));
                if (!(error <= worst)) worst = std::isnan(error) ? INFINITY : error;
            }
        }
        return worst;
    }
    double sumOverPoints(const std::function<double(double, double)>& term, Point at) const {
        double sum = 0;
        for (const Uid uid : points.find()) {
            const Point point = points.geometry(uid).points[0];
            sum += term(std::hypot(point.x - at.x, point.y - at.y), points.value(uid, 0).toDouble());
        }
        return sum;
    }

    TGIS_LayerVector points{"points"};
    GridLayer grid{"grid", {}, {100, 0, 140, 40}, 40, 20};
};

double hills(Point at) { return 1000 + 50 * std::sin(at.x / 8) * std::cos(at.y / 6); }

TEST_F(Interpolation, InverseDistanceFollowsItsFormula) {
    scatter(600, hills);
    for (const double exponent : {3.0, 1.5}) {
        interpolate(grid, points, "V", InverseDistance{exponent});
        const auto formula = [&](Point at) {
            return sumOverPoints([&](double d, double value) { return value * std::pow(d, -exponent); }, at) /
                   sumOverPoints([&](double d, double) { return std::pow(d, -exponent); }, at);
        };
        EXPECT_LT(worstError(formula), 0.005) << exponent;
    }
}

TEST_F(Interpolation, KrigingAndSplinesRecoverASmoothSurface) {
    scatter(800, hills);
    for (const InterpolationMethod& method : localMethods()) {
        interpolate(grid, points, "V", method);
        EXPECT_LT(worstError(hills), std::holds_alternative<Splines>(method) ? 2.5 : 5);
    }
}

TEST_F(Interpolation, DegenerateSamplesGiveValuesWithinTheirRange) {
    const std::vector<std::pair<Point, double>> cases[] = {
        {{{110.5, 11}, 5}},
        {{{110.5, 11}, 4}, {{110.5, 11}, 6}},
        {{{110.5, 11}, 5}, {{120, 11}, 9}, {{130, 11}, 1}, {{135, 11}, 2}},
        {{{110.5, 11}, 5}, {{120, 30}, 5}, {{120.001, 30}, 5}}};
    std::vector<InterpolationMethod> methods = localMethods();
    methods.push_back(InverseDistance{});
    for (const auto& samples : cases) {
        points.clear();
        for (const auto& [at, value] : samples) add(at, value);
        add({112, 12}, Value());
        for (const InterpolationMethod& method : methods) {
            interpolate(grid, points, "V", method);
            EXPECT_NEAR(grid.valueAt({110.5, 11}), 5, 1e-4) << samples.size();
            EXPECT_LE(worstError([](Point) { return 5; }), 4.0001) << samples.size();
        }
    }
}

TEST_F(Interpolation, AHeatmapSumsGaussianBells) {
    scatter(30, [](Point at) { return at.y; });
    for (const QString field : {"V", ""}) {
        interpolate(grid, points, field, Heatmap{15});
        const auto bell = [&](double d, double value) { return (field.isEmpty() ? 1 : value) * std::exp(-d * d / 50); };
        EXPECT_LT(worstError([&](Point at) { return sumOverPoints(bell, at); }), 0.01 * grid.maximum());
    }
    const double few = estimatedRadius(points, grid);
    scatter(2000, hills);
    EXPECT_NEAR(estimatedRadius(points, grid) / few, 0.5, 0.1);
}

TEST_F(Interpolation, PointsOfAnotherSystemLandInTheirPlace) {
    const CoordinateSystem mercator = CoordinateSystem::fromEpsg(3857);
    points.setCoordinateSystem(mercator);
    grid.setCoordinateSystem(CoordinateSystem::wgs84());
    add(mercator.fromWgs84({130.5, 31}), 7.0);
    interpolate(grid, points, "V", Heatmap{6});
    EXPECT_NEAR(grid.valueAt({130.5, 31}), 7, 1e-3);
}

TEST_F(Interpolation, RefusesWhatItCannotDo) {
    add({110, 10}, Value());
    for (const QString field : {"V", "MISSING", ""}) EXPECT_THROW(interpolate(grid, points, field, Kriging{}), Error);
    EXPECT_THROW(GridLayer("g", {}, {0, 0, 1, 0}, 1, 1), Error);
    EXPECT_THROW(GridLayer("g", {}, {0, 0, 1, 1}, 0, 1), Error);
    EXPECT_THROW(GridLayer("g", {}, {0, 0, 1, 1}, 1 << 20, 1 << 20), Error);
}

TEST(Variogram, TellsNoiseFromStructure) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> anywhere(0, 100);
    std::vector<Sample> smooth, noisy;
    for (int i = 0; i < 500; ++i) {
        const Point at{anywhere(random), anywhere(random)};
        smooth.push_back({at.x, at.y, hills(at)});
        noisy.push_back({at.x, at.y, anywhere(random)});
    }
    const Variogram structure = fitVariogram(smooth, Semivariance::Spherical);
    EXPECT_LT(structure(1), 0.1);
    EXPECT_NEAR(structure.range, 28, 14);
    EXPECT_GT(fitVariogram(noisy, Semivariance::Spherical)(2), 0.7);
}

}  // namespace
}  // namespace mappack
