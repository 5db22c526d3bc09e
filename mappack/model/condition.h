#pragma once

#include <QString>
#include <memory>

#include "mappack/model/geometry_table.h"

namespace mappack {

class TGIS_LayerVector;

/// A test of a layer's shapes, written like an SQL WHERE clause.
///
/// It knows = <> != < <= > >=, AND, OR, NOT, LIKE (with ESCAPE), IN, BETWEEN, IS NULL, + - * / % and ||; numbers,
/// 'texts' with inner quotes doubled, TRUE, FALSE and NULL; the layer's fields in any case, bare or in "..." or [...];
/// and GIS_UID, GIS_AREA, GIS_LENGTH and GIS_SELECTED. As in SQLite, LIKE ignores the case of ASCII letters while =
/// does not, and whole numbers divide to a whole number. Text compared with a number, a date or a truth value is read
/// as one.
class Condition {
public:
    /// Throws an `Error` that says what is wrong. The layer must stay unedited while the condition is in use.
    Condition(const QString& text, const TGIS_LayerVector& layer);

    /// May be called from several threads.
    bool matches(Row row) const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

/// `text` as a literal of a condition: in single quotes, inner ones doubled.
QString quotedText(const QString& text);

/// A field name as a condition takes it, whatever characters it holds.
QString quotedName(const QString& field);

}  // namespace mappack
