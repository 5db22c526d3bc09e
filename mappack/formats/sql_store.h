#pragma once

#include "mappack/model/layer_vector.h"
#include "platform/sql/connection.h"

namespace mappack {

/// The tables of one SQL layer, over an open connection. Failures throw.
class SqlStore {
public:
    struct Content {
        VectorData data;
        CoordinateSystem system;
        ShapeType type = ShapeType::Unknown;
    };

    SqlStore(sql::Connection connection, const QString& name);

    Content read(const Progress& progress) const;
    /// The text of a style in the database's table of styles, if it has both.
    std::optional<QString> readStyle(const QString& styleName) const;

    /// Stores the layer in place of any of this name, in one transaction. SQLite only.
    void create(const TGIS_LayerVector& layer) const;
    /// Stores how `layer` differs from `stored`, whose first `keptRows` rows it still has, in one transaction. Columns
    /// and values that were not edited are not touched.
    void update(const TGIS_LayerVector& layer, const VectorData& stored, std::size_t keptRows) const;

private:
    static constexpr const char* kUid = "UID";
    static constexpr const char* kCatalogTable = "ttkGISLayerSQL";
    static constexpr const char* kStyleTable = "ttkGISStyle";

    static bool isUid(const Field& field) { return field.name.compare(kUid, Qt::CaseInsensitive) == 0; }

    bool hasTable(const QString& table) const;
    std::vector<Field> readFields() const;
    void readAttributes(VectorData& data) const;
    void readGeometries(VectorData& data, const Progress& progress) const;

    QString columnDefinition(const Field& field) const;
    void updateColumns(const AttributeTable& table, const AttributeTable& stored) const;
    void updateValues(const TGIS_LayerVector& layer, int field, const AttributeTable& stored, std::size_t rows) const;
    void deleteShapes(const TGIS_LayerVector& layer, const VectorData& stored, std::size_t keptRows) const;
    void insertShapes(const TGIS_LayerVector& layer, Row firstRow) const;

    sql::Connection connection_;
    QString name_;
    /// Quoted.
    QString features_;
    QString geometries_;
};

}  // namespace mappack
