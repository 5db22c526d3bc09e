#pragma once

#include "qrngis/workspace/workspace.h"

namespace qrngis {

/// Asks where to save a result, starting at `current`.
std::optional<QString> chooseResultFile(const QString& current);

/// Puts a tool's result into the map in place of an earlier one of its name: just above the layer `above`, or on top.
///
/// With a `path` it is written there first, and that file's layer goes into the map in place of any that showed the
/// file before. The user is told of a result without shapes, and of a failed save, after which the old files are as
/// they were and the result is in the map all the same.
void deliverResult(Workspace& workspace, std::shared_ptr<mappack::TGIS_LayerVector> result,
                   const std::optional<QString>& path, const mappack::Layer* above = nullptr);

}  // namespace qrngis
