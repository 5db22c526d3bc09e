#pragma once

#include <QAbstractTableModel>

#include "mappack/model/shape.h"
#include "qrngis/workspace/grid_export.h"

namespace qrngis {

/// The values of some shapes of one layer: a column for each shape, and a row for the record number and each field.
/// The rows' headers are the captions.
class ProfileModel : public QAbstractTableModel {
public:
    /// With the captions, as many columns as an .xls sheet takes.
    static constexpr int mostShapes = 255;

    /// Empty while no shape is shown.
    const QString& SelectionLayerName() const { return layerName_; }
    /// The captions are the first column.
    const GridTexts& texts() const { return texts_; }

    /// Adds a column unless the shape has one, and reads all anew. Shapes of another layer make way. False when there
    /// is no room. With `details` the captions are the names to show, not those in the file.
    bool add(const mappack::Shape& shape, bool details);
    void ClearProfileGrid();
    /// Whether a cell's text is also its hint.
    void setBalloons(bool shown) { balloons_ = shown; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(texts_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(shapes_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant cell(int row, int column, int role) const;

    QString layerName_;
    std::vector<mappack::Shape> shapes_;
    GridTexts texts_;
    bool balloons_ = true;
};

}  // namespace qrngis
