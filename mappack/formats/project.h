#pragma once

#include <QStringList>

#include "mappack/model/map_document.h"

namespace mappack {

/// Whether the extension is ".gis", ".ttkgp" or ".ttkproject", in any case. All three have one format.
bool isProjectFile(const QString& path);

struct OpenedProject {
    /// The view that the project was saved with, in the map's coordinate system; empty if it has none.
    Extent visibleExtent;
    /// A message for each layer that could not be opened. The others are in the map.
    QStringList problems;
};

/// Replaces the content of `map`. Throws an `Error` that names the file if it is no project; `map` is then unchanged.
/// The sections of the layers that could not be opened stay with `map` for `saveProject`.
OpenedProject openProject(MapDocument& map, const QString& path, const Progress& progress = {});

/// Writes the project, all or nothing, with paths relative to it, and makes `path` the map's project path. Layers
/// without a file are left out, and so are working layers, whose names begin with "_". While the map is still the
/// project that `openProject` made, the layers that it could not open are written as they were read, each above the
/// nearest layer that lay beneath it and is still there, unless a layer of the same name or file has been added since.
void saveProject(MapDocument& map, const QString& path, const Extent& visibleExtent = {});

}  // namespace mappack
