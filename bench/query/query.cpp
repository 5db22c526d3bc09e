#include "bench/harness/harness.h"
#include "mappack/formats/shapefile.h"
#include "platform/os/file.h"
#include "platform/ui/text.h"
#include "qrngis/query/field_calculator.h"
#include "qrngis/query/query_runner.h"
#include "qrngis/query/row_shapes.h"
#include "qrngis/workspace/progress_window.h"

namespace {

using namespace mappack;
using namespace qrngis;

const Query commonQuery{"POP > 2000 AND INCOME < 40000", 10000};

std::shared_ptr<TGIS_LayerSHP> openBlocks() {
    return std::make_shared<TGIS_LayerSHP>(ui::toText(bench::workload("blocks.shp")));
}

/// The layer is freshly opened, so decoding its columns is part of the time.
void timeQuery(benchmark::State& state, const Query& query) {
    const auto layer = openBlocks();
    QueryResult result;
    for (auto _ : state) result = RunAttributeLoopQuery(*layer, query);
    long long population = 0;
    for (int row = 0; row < result.rowCount(); ++row) population += result.text(row, result.findColumn("POP")).toInt();
    state.SetLabel("POP " + bench::grouped(population));
}

/// The blocks, drawn in a viewer with its legends listening.
struct OpenMap {
    OpenMap() {
        workspace.map().setCoordinateSystem(CoordinateSystem::fromEpsg(3857));
        workspace.map().add(blocks);
        workspace.viewer().resize(1600, 1000);
        workspace.viewer().picture();
    }

    int argumentCount = 0;
    QApplication application{argumentCount, nullptr};
    os::TemporaryFolder programFolder;
    Settings settings{programFolder.path()};
    QWidget window;
    Workspace workspace{settings, window};
    std::shared_ptr<TGIS_LayerSHP> blocks = openBlocks();
};

}  // namespace

BENCH_CASE(query) { timeQuery(state, commonQuery); }

BENCH_CASE(query_scan) {
    const auto blocks = openBlocks();
    timeQuery(state, {"GEOID = '" + blocks->value(blocks->lastUid(), "GEOID").toText() + "'", 10000});
}

/// Up to the finished picture.
BENCH_CASE(highlight_all) {
    OpenMap map;
    const QueryResult listed = RunAttributeLoopQuery(*map.blocks, commonQuery);
    for (auto _ : state) {
        highlightAllRows(map.workspace, listed, *map.blocks);
        map.workspace.viewer().picture();
    }
    state.SetLabel(bench::grouped(map.workspace.map().findVector("_HiliteAllQueryElement")->shapeCount()) + " shapes");
}

BENCH_CASE(calculated_field) {
    OpenMap map;
    for (auto _ : state) {
        ProgressWindow progress(map.workspace);
        progress.OpenProgressWindow({}, {});
        ComputeFieldValues(*map.blocks, {"SHARE", "100*(POP+1)/INCOME"},
                           [&](int position, int end) { progress.UpdateProgressWindow({}, {}, position, end); });
    }
    state.SetLabel(bench::grouped(std::ssize(map.blocks->find({.condition = "SHARE <> ''"}))) + " values");
}
