#include "mappack/interpolation/interpolation.h"

#include <numeric>

#include "bench/harness/harness.h"
#include "mappack/formats/open_layer.h"

namespace {

using namespace mappack;

void interpolateStores(benchmark::State& state, const InterpolationMethod& method) {
    double mean = 0;
    for (auto _ : state) {
        const auto stores = openLayer(QString::fromStdString(bench::workload("stores.shp")));
        GridLayer grid("grid", stores->coordinateSystem(), {-125, 25, -67, 49}, 1024, 424);
        interpolate(grid, dynamic_cast<const TGIS_LayerVector&>(*stores), "VALUE", method);
        mean = std::accumulate(grid.values().begin(), grid.values().end(), 0.0) / double(grid.values().size());
    }
    state.SetLabel("mean " + QString::number(mean, 'f', 2).toStdString());
}

}  // namespace

BENCH_CASE(idw) { interpolateStores(state, InverseDistance{3}); }
BENCH_CASE(kriging) { interpolateStores(state, Kriging{Semivariance::Exponential}); }
BENCH_CASE(splines) { interpolateStores(state, Splines{}); }
