#include "mappack/model/condition.h"
#include "mappack/model/layer_vector.h"
#include "mappack/model/planar.h"

namespace mappack {

namespace {

constexpr std::size_t kRowsPerSlice = 4096;

/// The rows that pass `test`, in order, stopping soon after `limit` of them are found.
template <typename Test>
std::vector<Row> keepRows(const std::vector<Row>& rows, std::size_t limit, const Progress& progress, const Test& test) {
    std::vector<std::vector<Row>> slices(sliceCount(rows.size(), kRowsPerSlice));
    // A slice may be skipped only if enough was found in slices before it.
    std::vector<std::atomic<std::size_t>> counts(slices.size());
    parallelFor(
        rows.size(), kRowsPerSlice,
        [&](std::size_t begin, std::size_t end) {
            const std::size_t slice = begin / kRowsPerSlice;
            std::size_t earlier = 0;
            for (std::size_t i = 0; i < slice; ++i) earlier += counts[i];
            std::vector<Row> kept;
            for (std::size_t i = begin; i < end && earlier + kept.size() < limit; ++i) {
                if (test(rows[i])) kept.push_back(rows[i]);
            }
            counts[slice] = kept.size();
            slices[slice] = std::move(kept);
        },
        progress);

    std::vector<Row> all;
    for (const std::vector<Row>& slice : slices) all.insert(all.end(), slice.begin(), slice.end());
    all.resize(std::min(all.size(), limit));
    return all;
}

}  // namespace

/// An extent that takes in the whole layer also finds its shapes without geometry.
std::vector<Row> TGIS_LayerVector::candidateRows(const Search& search) const {
    const GeometryTable& table = *data_.geometries;
    if (search.extent && !search.extent->contains(extent())) {
        std::vector<Row> rows = table.rowsIn(*search.extent);
        std::erase_if(rows, [&](Row row) {
            return !search.extent->contains(table.extent(row)) && !touches(table[row], *search.extent);
        });
        return rows;
    }
    std::vector<Row> rows;
    rows.reserve(shapeCount());
    for (Row row = 0; row < table.size(); ++row) {
        if (!data_.deleted[row]) rows.push_back(row);
    }
    return rows;
}

std::vector<Uid> TGIS_LayerVector::find(const Search& search, const Progress& progress) const {
    std::optional<Condition> condition;
    if (!search.condition.trimmed().isEmpty()) condition.emplace(search.condition, *this);

    const std::vector<Row> rows = keepRows(candidateRows(search), search.limit, progress, [&](Row row) {
        return (!search.selectedOnly || isRowSelected(row)) &&
               (search.type == ShapeType::Unknown || (*data_.geometries)[row].type == search.type) &&
               (!condition || condition->matches(row));
    });
    std::vector<Uid> uids(rows.size());
    std::ranges::transform(rows, uids.begin(), [&](Row row) { return uidAt(row); });
    return uids;
}

std::vector<Uid> TGIS_LayerVector::locateAll(Point point, double tolerance, const CoordinateSystem& system) const {
    const auto table = geometries(system);
    std::vector<std::pair<double, Uid>> hits;
    for (const Row row : table->rowsIn(Extent::around(point, tolerance))) {
        const double distance = distanceTo((*table)[row], point);
        if (distance <= tolerance) hits.emplace_back(distance, uidAt(row));
    }
    std::ranges::sort(hits, [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    std::vector<Uid> uids;
    uids.reserve(hits.size());
    for (const auto& hit : hits) uids.push_back(hit.second);
    return uids;
}

std::optional<Uid> TGIS_LayerVector::locate(Point point, double tolerance, const CoordinateSystem& system) const {
    const std::vector<Uid> uids = locateAll(point, tolerance, system);
    return uids.empty() ? std::nullopt : std::optional(uids.front());
}

}  // namespace mappack
