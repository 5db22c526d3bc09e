#pragma once

#include <QStringList>

#include "mappack/model/layer_vector.h"

namespace qrngis {

struct DissolveRequest {
    QString unionField;
    QStringList fieldsToSum = {};
    QString resultName = "RESULT";
};

/// A new layer with one shape for each value of the union field, in the order first met; all empty values count as one.
/// A group with an empty value among those to sum has an empty sum, and a field named GEOID is never summed.
/// `progress` counts the groups. Throws `mappack::Error` for a field that the layer lacks.
std::shared_ptr<mappack::TGIS_LayerVector> dissolve(const mappack::TGIS_LayerVector& source,
                                                    const DissolveRequest& request,
                                                    const mappack::Progress& progress = {});

}  // namespace qrngis
