#include "bench/harness/harness.h"
#include "mappack/formats/files.h"
#include "mappack/formats/shapefile.h"
#include "platform/os/file.h"
#include "qrngis/overlay/clip.h"
#include "qrngis/overlay/dissolve.h"
#include "qrngis/overlay/export_layer.h"
#include "qrngis/overlay/intersect.h"

namespace {

using namespace mappack;
using namespace qrngis;

TGIS_LayerSHP open(const char* name) { return TGIS_LayerSHP(toText(bench::workload(name))); }

/// Times opening the blocks, and `tool` on them.
template <class Tool>
void makeLayerOfBlocks(benchmark::State& state, Tool tool) {
    std::shared_ptr<TGIS_LayerVector> result;
    for (auto _ : state) result = tool(open("blocks.shp"));
    state.SetLabel(bench::grouped(result->shapeCount()) + " shapes");
}

void exportBlocks(benchmark::State& state) {
    const os::TemporaryFolder folder;
    const QString path = toText(folder / "out.shp");
    for (auto _ : state) exportLayer(open("blocks.shp"), {path, CoordinateSystem::fromEpsg(3857)});

    const TGIS_LayerSHP written(path);
    long long population = 0;
    for (const Uid uid : written.find()) population += written.value(uid, "POP").toInteger();
    state.SetLabel("POP " + bench::grouped(population));
}

}  // namespace

BENCH_CASE(intersect) {
    makeLayerOfBlocks(state, [](const TGIS_LayerVector& blocks) {
        const TGIS_LayerSHP zones = open("zones.shp");
        return intersectLayers({blocks, blocks.find()}, {zones, zones.find()}, ShapeType::Polygon);
    });
}

BENCH_CASE(clip) {
    makeLayerOfBlocks(state, [](const TGIS_LayerVector& blocks) {
        return clipLayers({blocks, blocks.find()}, makeUnion(open("region.shp"), false));
    });
}

BENCH_CASE(dissolve) {
    makeLayerOfBlocks(state, [](const TGIS_LayerVector& blocks) { return qrngis::dissolve(blocks, {"COUNTY"}); });
}

// Its name is a keyword, which BENCH_CASE can't take.
BENCHMARK(exportBlocks)->Name("export")->Iterations(1)->Repetitions(3)->UseRealTime();
