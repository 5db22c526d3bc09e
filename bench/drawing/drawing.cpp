#include <cmath>
#include <map>
#include <numbers>

#include "bench/harness/harness.h"
#include "mappack/formats/open_layer.h"
#include "mappack/render/map_renderer.h"

namespace {

using namespace mappack;

constexpr QSize kSize(1600, 1000);

void openBlocks(MapDocument& map) {
    map.setCoordinateSystem(CoordinateSystem::fromEpsg(3857));
    map.add(openLayer(QString::fromStdString(bench::workload("blocks.shp")))).editStyle([](Style& style) {
        style.area = {.color = QColor(0xd8c8a0), .outlineColor = QColor(0x404040), .outlineWidth = 1};
    });
}

/// A new renderer has no picture from an earlier round.
QImage drawWhole(const MapDocument& map) { return MapRenderer().draw(map, View::fitting(map.extent(), kSize)).image; }

std::string paintedPixels(const QImage& image) {
    const std::span pixels(reinterpret_cast<const QRgb*>(image.constBits()), image.width() * image.height());
    return bench::grouped(std::ssize(pixels) - std::ranges::count(pixels, 0xffffffff)) + " painted pixels";
}

/// The middle of the one-degree cell that holds the most shapes.
Point densestPlace(const TGIS_LayerVector& layer) {
    std::map<std::pair<double, double>, int> counts;
    const auto geometries = layer.geometries();
    for (std::size_t row = 0; row < geometries->size(); ++row) {
        const Point centre = geometries->extent(row).centre();
        ++counts[{std::floor(centre.x), std::floor(centre.y)}];
    }
    const auto [x, y] = std::ranges::max_element(counts, {}, [](const auto& cell) { return cell.second; })->first;
    return {x + 0.5, y + 0.5};
}

}  // namespace

BENCH_CASE(open_draw) {
    MapDocument map;
    QImage image;
    for (auto _ : state) {
        openBlocks(map);
        image = drawWhole(map);
    }
    state.SetLabel(paintedPixels(image));
}

BENCH_CASE(redraw) {
    MapDocument map;
    openBlocks(map);
    QImage image = drawWhole(map);
    for (auto _ : state) image = drawWhole(map);
    state.SetLabel(paintedPixels(image));
}

constexpr int kPanFrames = 20;

/// The time is that of one frame: the mean of views 300 km wide and 15 km apart.
static void pan(benchmark::State& state) {
    MapDocument map;
    openBlocks(map);
    drawWhole(map);
    const Point place = densestPlace(*map.vectorLayers().front());
    const Point centre = map.coordinateSystem().fromWgs84(place);
    const double width = 300'000 / std::cos(place.y * std::numbers::pi / 180);
    MapRenderer renderer;
    double offset = -(kPanFrames - 1) / 2.0;
    for (auto _ : state) {
        renderer.draw(map, {{centre.x + offset++ * width / kPanFrames, centre.y}, kSize.width() / width, kSize});
    }
    state.SetLabel(QString("centre %1, %2").arg(place.x).arg(place.y).toStdString());
}
BENCHMARK(pan)->Iterations(kPanFrames)->Repetitions(3)->UseRealTime();
