#pragma once

#include <QStringList>

#include "mappack/model/layer_vector.h"

// Vector formats that GDAL reads for us. They are read whole when opened, and cannot be saved.
namespace mappack {

/// A file of any vector format that GDAL knows. The layers of a file that has several are shown as one.
class TGIS_LayerOGR : public TGIS_LayerVector {
public:
    /// Throws an `Error` that names the file.
    explicit TGIS_LayerOGR(const QString& path, const Progress& progress = {});

    /// By the file's format: "TGIS_LayerDXF", "TGIS_LayerGML", "TGIS_LayerMIF" ..., else "TGIS_LayerOGR".
    QString className() const override { return className_; }
    /// Throws `Error` if there are edits.
    void save() override;

protected:
    TGIS_LayerOGR() = default;
    /// Reads the layer of that name, or all if it is empty.
    void read(const QString& dataPath, const QString& layerName, const Progress& progress);

private:
    QString className_;
};

/// A layer of a File Geodatabase, opened through its connection file.
class TGIS_LayerFGDB : public TGIS_LayerOGR {
public:
    explicit TGIS_LayerFGDB(const QString& connectionFile, const Progress& progress = {});
};

/// Whether GDAL has its driver for File Geodatabases.
bool canReadFileGeodatabases();

/// The names of the layers with geometry in a ".gdb" folder, sorted. Throws `Error` if it is no geodatabase.
QStringList fileGeodatabaseLayers(const QString& folder);

}  // namespace mappack
