#pragma once

#include "mappack/model/layer_vector.h"

namespace mappack {

class DbfFile;
class ShpFile;

inline constexpr int kUtf8CodePage = 65001;

/// A shapefile. Companion files are found in any case; the field side file "<name>.shp.fld" is applied if it exists.
class TGIS_LayerSHP : public TGIS_LayerVector {
public:
    /// Attributes are decoded when first needed, and no file stays open. Text is read in the encoding that the file
    /// declares (its ".cpg", else the language byte of its table), else in `assumedCodePage` unless that byte says
    /// ANSI, else as UTF-8 where it is that and as code page 1252 where not.
    /// Throws an `Error` that names the file.
    explicit TGIS_LayerSHP(const QString& path, int assumedCodePage = 0, const Progress& progress = {});

    QString className() const override { return "TGIS_LayerSHP"; }

    /// Whatever was not edited stays as it is: field definitions, values, memos, heights and measures. Only the
    /// ".dbf" is written unless shapes were added or deleted; deleting renumbers the uids.
    /// Refuses if the files have changed since they were read, or another program is writing to them.
    void save() override;
    /// The fields as `save` would write them now, widened to fit their values and with names that a table holds.
    std::vector<Field> fieldsToSave() const;

    /// The records that hold the heights and measures as they are stored: its ".shp" as it was read, whose records are
    /// the first `rows` rows. No file for one that has none, or if the files have changed since.
    struct Dimensions {
        std::unique_ptr<const ShpFile> file;
        std::size_t rows = 0;
    };
    Dimensions dimensions() const;

private:
    void load(std::shared_ptr<GeometryTable> sameGeometries, const Progress& progress);
    std::vector<Row> rowsToSave() const;
    void writeEdits() const;

    int assumedCodePage_;
    std::shared_ptr<const DbfFile> table_;
    int typeCode_ = 0;
    /// The sizes and times of the files when they were read.
    std::vector<std::int64_t> stamp_;
};

struct ShapefileOptions {
    /// The shapes to write, in this order; by default all.
    std::optional<std::vector<Uid>> uids = {};
    /// The system that they are converted to; by default the layer's.
    std::optional<CoordinateSystem> system = {};
    /// The type of a file without shapes; by default the layer's.
    ShapeType emptyType = ShapeType::Unknown;
    /// UTF-8 is written in its place if it cannot hold some text.
    int codePage = kUtf8CodePage;
};

/// Whether writing a shapefile at `path` would replace something: that file, or a table of its name.
bool isShapefileNameTaken(const QString& path);

/// Writes a layer as a shapefile, all or nothing, in place of any that is there (even the layer's own, which stays
/// usable). Of the files beside it only the shapefile's own are replaced or removed.
///
/// Heights and measures are kept.
///
/// Nothing is cut: fields keep their definitions, widened to fit their values (a float is rounded to its decimals; one
/// without a width is an "F" field of width 20 with at least 5), and names over 10 bytes are shortened and kept whole
/// in the field side file.
/// Throws `Error` for what a shapefile cannot hold: text over 254 bytes, or a mixture of points, lines and polygons.
void writeShapefile(const QString& path, const TGIS_LayerVector& layer, const ShapefileOptions& options = {},
                    const Progress& progress = {});

}  // namespace mappack
