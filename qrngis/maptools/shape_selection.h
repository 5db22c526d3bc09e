#pragma once

#include "qrngis/workspace/workspace.h"

namespace qrngis {

/// In the single-select mode a left click makes the current layer's shape under the mouse the current one, and tells
/// the workspace. While the shape editor is showing, the profile window is not asked for.
void SelectShapeAtClick(Workspace& workspace, Qt::MouseButton button, QPoint position, bool shapeEditorShowing);

/// Deletes the current shape from its layer, after asking.
void DeleteSelectedShape(Workspace& workspace);

}  // namespace qrngis
