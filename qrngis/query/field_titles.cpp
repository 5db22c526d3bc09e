#include "qrngis/query/field_titles.h"

#include "mappack/formats/shapefile.h"
#include "mappack/formats/sql_layer.h"
#include "platform/ui/text.h"

namespace qrngis {

FieldTitles::FieldTitles(const os::Path& programFolder, bool base)
    : FDConnectionFieldTitle(sql::Connection::toSqlite(programFolder / "fieldtitle.sqlite")),
      table_(base ? "t_fieldtitle_base" : "t_fieldtitle") {}

QString FieldTitles::FieldTitleOf(const QString& layer, const QString& field) const {
    QSqlQuery titles = FDConnectionFieldTitle.run(
        "SELECT title FROM " + table_ + " WHERE fieldname = ? ORDER BY layername IS NOT ?, rowid LIMIT 1",
        {field, layer});
    return FDConnectionFieldTitle.next(titles) ? titles.value(0).toString() : field;
}

os::Path FieldTitleFilePath(const mappack::Layer& layer) {
    os::Path path = ui::toPath(layer.path());
    if (dynamic_cast<const mappack::TGIS_LayerSHP*>(&layer)) return path.replace_extension(".shp.fld");
    if (dynamic_cast<const mappack::TGIS_LayerSqlSqlite*>(&layer)) return path.replace_extension(".ttkls.fld");
    return {};
}

}  // namespace qrngis
