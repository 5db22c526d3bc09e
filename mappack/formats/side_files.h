#pragma once

#include "mappack/model/layer_vector.h"

// The optional files beside a layer's own. One that exists and cannot be read throws an `Error` that names it.
namespace mappack {

/// The layer's path with ".ttkstyle" added (for a shapefile, in place of its extension). Empty for a layer in memory.
QString styleFilePath(const Layer& layer);

/// Lays what the style side file says over the layer's style. False if there is no such file.
bool applyStyleFile(Layer& layer, const QString& path);

/// The new names that a field side file gives to `fields`, if the file exists.
void applyFieldFile(std::vector<Field>& fields, const QString& path);

}  // namespace mappack
