#pragma once

#include "mappack/formats/connection_file.h"
#include "mappack/model/layer_vector.h"
#include "platform/sql/connection.h"

namespace mappack {

class SqlStore;

/// A layer in a database: the tables "<name>_FEA" and "<name>_GEO", listed in "ttkGISLayerSQL". Its first field is
/// UID, and its field side file is the connection file's path with ".fld" added. The database is open only while the
/// layer is read or saved, and a save is one transaction.
class SqlLayer : public TGIS_LayerVector {
public:
    /// The Layer line of the connection file.
    QString tableSetName() const { return file_.required("Layer"); }

    /// Takes the style of that name from the table "ttkGISStyle". False if there is no such table or style.
    bool applyStoredStyle(const QString& name);

    void save() override;

protected:
    explicit SqlLayer(const QString& connectionFile);
    const ConnectionFile& connectionFile() const { return file_; }
    /// For the constructor of each kind, once `openStore` can work.
    void load(const Progress& progress);
    virtual SqlStore openStore(bool forWriting) const = 0;

private:
    ConnectionFile file_;
};

/// A layer in a SQLite file, opened through its connection file. A missing database is an error, and is not created.
class TGIS_LayerSqlSqlite : public SqlLayer {
public:
    explicit TGIS_LayerSqlSqlite(const QString& connectionFile, const Progress& progress = {});

    QString className() const override { return "TGIS_LayerSqlSqlite"; }
    /// The Sqlite line of the connection file, as an absolute path.
    QString databasePath() const { return connectionFile().requiredPath("Sqlite"); }

private:
    SqlStore openStore(bool forWriting) const override;
};

/// A layer in a database that is reached over ODBC, by the ADO line of its connection file.
class TGIS_LayerSqlAdo : public SqlLayer {
public:
    explicit TGIS_LayerSqlAdo(const QString& connectionFile, const Progress& progress = {});

    QString className() const override { return "TGIS_LayerSqlAdo"; }
    /// What the ADO line says.
    sql::Server server() const;

private:
    SqlStore openStore(bool forWriting) const override;
};

/// Stores a layer, and its style if it has one, under `name` in a SQLite file, which is created if need be. A layer of
/// that name is replaced. All or nothing.
void writeSqliteLayer(const QString& databasePath, const QString& name, const TGIS_LayerVector& layer);

}  // namespace mappack
