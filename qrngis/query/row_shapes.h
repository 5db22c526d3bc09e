#pragma once

#include "qrngis/query/query_result.h"
#include "qrngis/workspace/workspace.h"

// From listed rows to the shapes of a layer. A row's key is its GEOID, else its UID, else its first column. It stands
// for the record it was read from as long as that has the key, and otherwise for the first shape that has.

namespace qrngis {

/// For each row its shape, or 0. Throws when the layer lacks the key's field.
std::vector<mappack::Uid> shapesOfRows(const QueryResult& result, const mappack::TGIS_LayerVector& layer);

/// Highlights the row's shape and zooms to it. Throws when there is none.
void highlightRow(Workspace& workspace, const QueryResult& result, int row, const mappack::TGIS_LayerVector& layer);
/// Highlights the shapes of all rows, and zooms to the first, or to all of them if they are points. Throws when there
/// is none.
void highlightAllRows(Workspace& workspace, const QueryResult& result, const mappack::TGIS_LayerVector& layer);

}  // namespace qrngis
