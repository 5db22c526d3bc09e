#pragma once

#include <memory>
#include <mutex>

#include "mappack/model/geometry.h"
#include "mappack/model/raw_vector.h"

namespace mappack {

class CoordinateTransform;
class SpatialIndex;

/// A position in the tables of a layer, from 0.
using Row = std::uint32_t;

/// The geometries of many shapes in flat arrays, with their extents and a spatial index that is built on first use.
/// Any number of threads may use the const members at once.
class GeometryTable {
public:
    /// How much room a row needs.
    struct RowSize {
        ShapeType type = ShapeType::Unknown;
        std::uint32_t points = 0;
        std::uint32_t parts = 0;
    };
    /// The room of a row, for filling.
    struct RowSpace {
        std::span<Point> points;
        std::span<std::uint32_t> partStarts;
    };

    GeometryTable() = default;
    /// Lays out rows that are then filled through `space` and `finishRow`, different rows from different threads.
    explicit GeometryTable(std::span<const RowSize> sizes);
    /// Copies the geometries, on all cores.
    explicit GeometryTable(std::span<const GeometryView> geometries);

    std::size_t size() const { return rows_.size(); }
    GeometryView operator[](std::size_t row) const {
        const Entry& e = rows_[row];
        return {
            e.size.type, {points_.data() + e.firstPoint, e.size.points}, {parts_.data() + e.firstPart, e.size.parts}};
    }
    /// Empty for a row without geometry.
    const Extent& extent(std::size_t row) const { return extents_[row]; }
    Extent extent() const;

    /// The rows whose extent meets `area`, ascending.
    std::vector<Row> rowsIn(const Extent& area) const;

    /// The same rows in another system. Those that it cannot show become empty.
    GeometryTable transformed(const CoordinateTransform& transform) const;

    /// Makes earlier views of this table invalid, but `geometry` may be one of them.
    void append(GeometryView geometry);
    void append(const GeometryTable& other);
    /// Leaves the row in place, without geometry.
    void erase(std::size_t row);

    RowSpace space(std::size_t row);
    /// Computes the extent of a filled row. False if a coordinate is not a finite number; the row is then erased.
    bool finishRow(std::size_t row);

private:
    struct Entry {
        std::size_t firstPoint = 0;
        std::uint32_t firstPart = 0;
        RowSize size;
    };
    /// Covers the first `rows` rows; later ones are searched one by one. A copy starts afresh.
    struct LazyIndex {
        LazyIndex() = default;
        LazyIndex(const LazyIndex&) {}
        LazyIndex& operator=(const LazyIndex&);

        std::mutex mutex;
        std::shared_ptr<const SpatialIndex> tree;
        std::size_t rows = 0;
    };

    std::pair<std::shared_ptr<const SpatialIndex>, std::size_t> index() const;

    std::vector<Entry> rows_;
    std::vector<Extent> extents_;
    RawVector<Point> points_;
    RawVector<std::uint32_t> parts_;
    mutable LazyIndex index_;
};

}  // namespace mappack
