#pragma once

#include "qrngis/geocoding/point_layers.h"

namespace qrngis {

/// Marks the address on the map and centres it at `scale` ("1:50000"), or says "no match". A request that fails throws,
/// and changes nothing.
void FindAddress(Workspace& workspace, const QString& address, EarlierPoints earlier, const QString& scale);

}  // namespace qrngis
