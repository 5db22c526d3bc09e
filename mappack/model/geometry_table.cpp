#include "mappack/model/geometry_table.h"

#include <cmath>

#include "mappack/model/coordinate_system.h"
#include "mappack/model/parallel.h"
#include "mappack/model/spatial_index.h"

namespace mappack {

namespace {

constexpr std::size_t kRowsPerSlice = 512;

GeometryTable::RowSize sizeOf(GeometryView geometry) {
    return {geometry.type, static_cast<std::uint32_t>(geometry.points.size()),
            static_cast<std::uint32_t>(geometry.partCount())};
}

std::vector<GeometryTable::RowSize> sizesOf(std::span<const GeometryView> geometries) {
    std::vector<GeometryTable::RowSize> sizes(geometries.size());
    std::ranges::transform(geometries, sizes.begin(), sizeOf);
    return sizes;
}

void copyInto(GeometryTable::RowSpace space, GeometryView geometry) {
    std::ranges::copy(geometry.points, space.points.begin());
    std::ranges::copy(geometry.partStarts, space.partStarts.begin());
}

}  // namespace

GeometryTable::LazyIndex& GeometryTable::LazyIndex::operator=(const LazyIndex& other) {
    if (&other == this) return *this;
    tree.reset();
    rows = 0;
    return *this;
}

GeometryTable::GeometryTable(std::span<const RowSize> sizes) : extents_(sizes.size()) {
    rows_.reserve(sizes.size());
    std::size_t points = 0;
    std::uint32_t parts = 0;
    for (const RowSize& size : sizes) {
        rows_.push_back({points, parts, size});
        points += size.points;
        parts += size.parts;
    }
    points_.resize(points);
    parts_.resize(parts);
}

GeometryTable::GeometryTable(std::span<const GeometryView> geometries) : GeometryTable(sizesOf(geometries)) {
    parallelFor(size(), kRowsPerSlice, [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            copyInto(space(row), geometries[row]);
            finishRow(row);
        }
    });
}

Extent GeometryTable::extent() const {
    Extent all;
    for (const Extent& extent : extents_) all.include(extent);
    return all;
}

std::pair<std::shared_ptr<const SpatialIndex>, std::size_t> GeometryTable::index() const {
    const std::lock_guard lock(index_.mutex);
    if (size() - index_.rows > 64 + index_.rows / 16) {
        index_.tree = std::make_shared<SpatialIndex>(extents_);
        index_.rows = size();
    }
    return {index_.tree, index_.rows};
}

std::vector<Row> GeometryTable::rowsIn(const Extent& area) const {
    std::vector<Row> rows;
    const auto scanFrom = [&](std::size_t first) {
        for (std::size_t row = first; row < size(); ++row) {
            if (!extents_[row].isEmpty() && extents_[row].intersects(area)) rows.push_back(static_cast<Row>(row));
        }
    };
    // Once a large share of the rows is found, a plain scan beats sorting them.
    const std::size_t many = size() / 32;
    const auto [tree, indexed] = index();
    const bool few = !tree || tree->search(area, [&](Row row) {
        if (rows_[row].size.points > 0) rows.push_back(row);
        return rows.size() <= many;
    });
    if (few)
        std::sort(rows.begin(), rows.end());
    else
        rows.clear();
    scanFrom(few ? indexed : 0);
    return rows;
}

GeometryTable GeometryTable::transformed(const CoordinateTransform& transform) const {
    std::vector<RowSize> sizes(size());
    std::ranges::transform(rows_, sizes.begin(), &Entry::size);
    GeometryTable result(sizes);
    parallelFor(size(), kRowsPerSlice / 4, [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            copyInto(result.space(row), (*this)[row]);
            transform.apply(result.space(row).points);
            result.finishRow(row);
        }
    });
    return result;
}

void GeometryTable::append(GeometryView geometry) {
    const Geometry copy(geometry);
    geometry = copy;
    rows_.push_back({points_.size(), static_cast<std::uint32_t>(parts_.size()), sizeOf(geometry)});
    extents_.emplace_back();
    points_.insert(points_.end(), geometry.points.begin(), geometry.points.end());
    parts_.insert(parts_.end(), geometry.partStarts.begin(), geometry.partStarts.end());
    finishRow(size() - 1);
}

void GeometryTable::append(const GeometryTable& other) {
    for (Entry entry : other.rows_) {
        entry.firstPoint += points_.size();
        entry.firstPart += static_cast<std::uint32_t>(parts_.size());
        rows_.push_back(entry);
    }
    extents_.insert(extents_.end(), other.extents_.begin(), other.extents_.end());
    points_.insert(points_.end(), other.points_.begin(), other.points_.end());
    parts_.insert(parts_.end(), other.parts_.begin(), other.parts_.end());
}

void GeometryTable::erase(std::size_t row) {
    rows_[row].size = {};
    extents_[row] = {};
}

GeometryTable::RowSpace GeometryTable::space(std::size_t row) {
    const Entry& e = rows_[row];
    return {{points_.data() + e.firstPoint, e.size.points}, {parts_.data() + e.firstPart, e.size.parts}};
}

bool GeometryTable::finishRow(std::size_t row) {
    Extent extent;
    bool finite = true;
    for (const Point point : (*this)[row].points) {
        extent.include(point);
        finite &= std::isfinite(point.x + point.y);
    }
    extents_[row] = extent;
    if (!finite) erase(row);
    return finite;
}

}  // namespace mappack
