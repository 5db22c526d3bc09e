#include "mappack/topology/overlay.h"

#include <numeric>

#include "mappack/topology/operand.h"
#include "mappack/topology/topology.h"

namespace mappack {

namespace {

struct Piece {
    Overlap overlap;
    Uid input = 0;
    Uid overlay = 0;
};

/// Small enough that a layer of few large shapes still keeps every core busy.
std::size_t grainFor(std::size_t count) { return std::clamp<std::size_t>(count / (32 * workerCount()), 1, 256); }

/// Has `cut(operand, add)` call `add(overlap, overlayUid)` for each result of each input shape, on all cores.
template <typename Cut>
Pieces cutEach(const ShapeSet& input, const Progress& progress, const Cut& cut) {
    const auto table = input.layer.geometries();
    const std::vector<Row> rows = input.layer.rowsOf(input.uids);
    const std::size_t grain = grainFor(rows.size());
    std::vector<std::vector<Piece>> slices(sliceCount(rows.size(), grain));
    const auto cutSlice = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            cut(Operand((*table)[rows[i]], table->extent(rows[i])), [&](Overlap overlap, Uid overlay) {
                if (!overlap.view().isEmpty())
                    slices[begin / grain].push_back({std::move(overlap), input.uids[i], overlay});
            });
        }
    };
    parallelFor(rows.size(), grain, cutSlice, progress);

    Pieces pieces;
    std::vector<GeometryView> views;
    for (const std::vector<Piece>& slice : slices) {
        for (const Piece& piece : slice) {
            views.push_back(piece.overlap.view());
            pieces.inputUids.push_back(piece.input);
            if (piece.overlay != 0) pieces.overlayUids.push_back(piece.overlay);
        }
    }
    pieces.geometries = GeometryTable(views);
    return pieces;
}

Overlap intersectPair(const Operand& a, const Operand& b, ShapeType output) {
    const bool hasPoints = dimensionOf(a.geometry().type) == 0 || dimensionOf(b.geometry().type) == 0;
    if (output == ShapeType::Polygon || hasPoints) return overlapOf(a, b, output);
    if (output == ShapeType::Arc)
        return {{}, intersection(boundary(a.geometry(), b.extent()), boundary(b.geometry(), a.extent()), output)};
    Geometry crossings(ShapeType::Point);
    crossings.addPart(crossingPoints(a.geometry(), b.geometry()));
    return {{}, std::move(crossings)};
}

std::vector<GeometryView> viewsOf(const TGIS_LayerVector& layer, std::span<const Uid> uids) {
    std::vector<GeometryView> views;
    for (const Uid uid : uids) views.push_back(layer.geometry(uid));
    return views;
}

std::vector<GeometryView> viewsOf(const std::vector<Geometry>& geometries) {
    return {geometries.begin(), geometries.end()};
}

}  // namespace

Pieces intersectShapes(const ShapeSet& input, const ShapeSet& overlay, ShapeType output, const Progress& progress) {
    const auto table = overlay.layer.geometries(input.layer.coordinateSystem());
    std::vector<std::optional<Operand>> operands(table->size());
    for (const Row row : overlay.layer.rowsOf(overlay.uids)) operands[row].emplace((*table)[row], table->extent(row));

    return cutEach(input, progress, [&](const Operand& shape, const auto& add) {
        for (const Row row : table->rowsIn(shape.extent())) {
            if (operands[row]) add(intersectPair(shape, *operands[row], output), overlay.layer.uidAt(row));
        }
    });
}

Pieces clipShapes(const ShapeSet& input, GeometryView area, const Progress& progress) {
    const Operand frame(area);
    return cutEach(input, progress, [&](const Operand& shape, const auto& add) {
        add(overlapOf(shape, frame, shape.geometry().type), 0);
    });
}

GeometryTable unionGroups(const TGIS_LayerVector& layer, std::span<const std::vector<Uid>> groups,
                          const Progress& progress) {
    // The largest groups start first, so that none of them is left to run alone at the end.
    std::vector<std::size_t> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, std::greater(), [&](std::size_t group) { return groups[group].size(); });

    std::vector<Geometry> unions(groups.size());
    parallelFor(
        groups.size(), 1,
        [&](std::size_t i, std::size_t) { unions[order[i]] = unionOf(viewsOf(layer, groups[order[i]])); }, progress);
    return GeometryTable(viewsOf(unions));
}

std::vector<double> areasAsRepaired(const TGIS_LayerVector& layer, std::span<const Uid> uids) {
    const auto table = layer.geometries();
    const std::vector<Row> rows = layer.rowsOf(uids);
    std::vector<double> areas(rows.size());
    parallelFor(rows.size(), grainFor(rows.size()), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            areas[i] = areaAsRepaired((*table)[rows[i]], layer.coordinateSystem());
    });
    return areas;
}

Geometry unionShapes(const ShapeSet& shapes, const Progress& progress) {
    constexpr std::size_t kShapesPerSlice = 2048;
    const std::vector<GeometryView> views = viewsOf(shapes.layer, shapes.uids);
    std::vector<Geometry> partial(sliceCount(views.size(), kShapesPerSlice));
    parallelFor(
        views.size(), kShapesPerSlice,
        [&](std::size_t begin, std::size_t end) {
            partial[begin / kShapesPerSlice] = unionOf(std::span(views).subspan(begin, end - begin));
        },
        progress);
    return partial.size() == 1 ? partial.front() : unionOf(viewsOf(partial));
}

}  // namespace mappack
