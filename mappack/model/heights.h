#pragma once

#include <vector>

#include "mappack/model/geometry_table.h"

namespace mappack {

/// The heights (z) and measures (m) of the vertices of a layer's shapes, for the few layers that have them: for each
/// row, one value a point in the order of its points. A row past the end, or one whose list is empty, has none; a
/// shapefile then gets heights of 0 for it and no measures. Coordinate systems convert x and y only: these stay.
struct HeightsAndMeasures {
    struct Values {
        std::vector<double> heights;
        std::vector<double> measures;

        friend bool operator==(const Values&, const Values&) = default;
    };

    bool hasHeights = false;
    bool hasMeasures = false;
    std::vector<Values> rows;

    bool isEmpty() const { return !hasHeights && !hasMeasures; }
    /// Null for a row without any.
    const Values* of(std::size_t row) const {
        return row < rows.size() && !(rows[row].heights.empty() && rows[row].measures.empty()) ? &rows[row] : nullptr;
    }
};

}  // namespace mappack
