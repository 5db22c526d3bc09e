#pragma once

#include "mappack/model/layer_vector.h"

namespace qrngis {

/// "lfpr=100*d002/d001"
struct Formula {
    QString target;
    QString expression;
};

/// Nothing unless the text has "=" and one of the four operators.
std::optional<Formula> parseFormula(const QString& text);

/// Stores the formula's value with two decimals in the target field of every record, or "0" where it has none. A
/// missing target is added as a text field. `report` hears of every hundredth record. Returns the target's position.
/// After an error the records already written stay so.
int ComputeFieldValues(mappack::TGIS_LayerVector& layer, const Formula& formula,
                       const std::function<void(int position, int end)>& report);

}  // namespace qrngis
