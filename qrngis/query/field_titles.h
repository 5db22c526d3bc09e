#pragma once

#include "mappack/model/layer.h"
#include "platform/sql/connection.h"

namespace qrngis {

/// The titles of fields: "fieldtitle.sqlite" in the program folder. Failures throw sql::Error.
class FieldTitles {
public:
    /// `base` chooses the table of the base project's titles.
    FieldTitles(const os::Path& programFolder, bool base);

    /// The title for this layer, else that for any layer, else the field's name.
    QString FieldTitleOf(const QString& layer, const QString& field) const;

private:
    sql::Connection FDConnectionFieldTitle;
    QString table_;
};

/// The side file that names the fields of a shapefile or SQLite layer; empty for any other layer.
os::Path FieldTitleFilePath(const mappack::Layer& layer);

}  // namespace qrngis
