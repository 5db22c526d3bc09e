#pragma once

#include <QStringList>
#include <functional>

#include "mappack/model/parallel.h"

namespace qrngis {

struct MergeRequest {
    QStringList sources;
    QString output;
    /// Only the shapes that meet it; all when it is blank.
    QString query = {};
};

enum class MergeOutcome { Merged, DifferentFieldCount };

/// Writes the shapes of all sources as one shapefile in the first one's coordinate system, all or nothing. It has every
/// field of every source but UID, each of a type that holds all its values; a source's own fields of one name stay
/// apart. Text is read by a source's ".cpg", else by its table's language byte, else in code page 932, and written in
/// code page 932 where that can hold it, else in UTF-8. `starting` hears the number of each source, from 0.
/// Throws `mappack::Error`.
MergeOutcome mergeShapefiles(const MergeRequest& request, const std::function<void(int source)>& starting = {},
                             const mappack::Progress& progress = {});

}  // namespace qrngis
