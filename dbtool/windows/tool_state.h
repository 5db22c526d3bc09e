#pragma once

#include <QString>
#include <map>

#include "dbtool/tables/staged_table.h"

namespace dbtool {

/// What outlives the working windows, until the program ends.
struct ToolState {
    os::Path programFolder;
    os::Path lastStructureFolder{};
    QString lastFieldSearch{};
    QString lastFindText{};
    QString lastFilterText{};
    /// By their keys in the settings file.
    std::map<QString, QString> startUpSettings{};
};

/// Opens a page of the publisher's web site, which "deployment.ini" names.
void openPublisherPage(const ToolState& state, const QString& path);

/// Tells the user which tags a new structure has cost a production index, if any.
void reportLostTags(const TagNames& tags);

}  // namespace dbtool
