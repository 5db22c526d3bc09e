#pragma once

#include "qrngis/workspace/workspace.h"

namespace qrngis {

/// Shows the map-tip field of the current layer's shape at this pixel of the viewer, or takes the tip away. It costs
/// one look into the layer's index, and draws nothing.
void ShowMapTip(Workspace& workspace, QPoint position);

}  // namespace qrngis
