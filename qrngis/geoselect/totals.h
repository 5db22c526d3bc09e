#pragma once

#include "mappack/model/layer_vector.h"

namespace qrngis {

struct FieldTotal {
    QString name;
    QString total;
};
using Profile = std::vector<FieldTotal>;

/// The positions of the fields that a profile lists: all but the key of a copy.
std::vector<int> profileFields(const mappack::TGIS_LayerVector& layer);

/// The sum of a field over `rows`: "--" for a field that is no number, "0" for "UID", and empty with no rows.
QString totalText(const mappack::TGIS_LayerVector& layer, int field, std::span<const mappack::Row> rows);

/// The totals over all shapes of the layer.
Profile profileOf(const mappack::TGIS_LayerVector& layer);

enum class AreaUnit { SquareMiles, SquareKilometres };

/// The ellipsoidal area of the layer's polygons with two decimals; empty when it has none.
QString LayerAreaText(const mappack::TGIS_LayerVector& layer, AreaUnit unit);

}  // namespace qrngis
