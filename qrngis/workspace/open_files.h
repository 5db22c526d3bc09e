#pragma once

#include "qrngis/workspace/workspace.h"

// A file that can't be opened throws an error that names it.

namespace qrngis {

/// Replaces the map by a project, and warns of each of its layers that could not be opened.
void openProject(Workspace& workspace, const os::Path& project);

/// Opens any one file by its extension. A file that doesn't exist is passed over.
void OpenLayerFile(Workspace& workspace, const os::Path& path);

/// Opens dropped files in turn, up to the first project or the first failure, which it reports.
void openDroppedFiles(Workspace& workspace, const std::vector<os::Path>& paths);

/// Adds every layer of a SQLite file, each through a connection file written beside it. Returns their number, or -1
/// when it is no file of layers.
int OpenSqliteLayers(Workspace& workspace, const os::Path& database);

/// The same for a ".gdb" folder.
void OpenFileGeodatabase(Workspace& workspace, os::Path geodatabase);

/// Writes the connection file of a layer in `database`, which lies in the same folder.
void WriteSqliteLayerFile(const os::Path& connectionFile, const QString& layer, const os::Path& database);

}  // namespace qrngis
