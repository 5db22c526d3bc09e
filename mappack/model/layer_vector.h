#pragma once

#include <optional>

#include "mappack/model/attribute_table.h"
#include "mappack/model/geometry_table.h"
#include "mappack/model/heights.h"
#include "mappack/model/layer.h"
#include "mappack/model/parallel.h"
#include "mappack/model/shape.h"

namespace mappack {

/// What `TGIS_LayerVector::find` looks for: `layer.find({.condition = "POP > 2000", .limit = 100})`.
/// For the shapes that meet an area see "mappack/topology/search.h".
struct Search {
    /// Only shapes that touch it. It is in the layer's coordinate system.
    std::optional<Extent> extent = {};
    /// See `Condition`. Blank text is met by every shape.
    QString condition = {};
    /// `Unknown` takes every type.
    ShapeType type = ShapeType::Unknown;
    bool selectedOnly = false;
    std::size_t limit = std::numeric_limits<std::size_t>::max();
};

/// The content of a vector layer, as a format reads and writes it. Both tables have the same rows. Cheap to copy.
struct VectorData {
    std::shared_ptr<GeometryTable> geometries = std::make_shared<GeometryTable>();
    AttributeTable attributes;
    /// The uid of each row, ascending; when empty, the row number plus one.
    std::vector<Uid> uids;
    /// Non-zero for the rows whose shape is deleted.
    std::vector<std::uint8_t> deleted;
    /// Null for a layer of flat shapes, as most are.
    std::shared_ptr<const HeightsAndMeasures> heights = {};
};

/// A layer of shapes with attributes; this class itself keeps them in memory only.
///
/// Shapes are stored in the layer's coordinate system and named by uid; fields are named by their position in
/// `fields()`. An unknown uid or field throws `Error`. Edits stay in memory until `save` or `revert`.
/// Any number of threads may use the const members at once, as long as none edits.
class TGIS_LayerVector : public Layer {
public:
    TGIS_LayerVector();
    explicit TGIS_LayerVector(const QString& name, const CoordinateSystem& system = {},
                              ShapeType defaultType = ShapeType::Unknown);

    QString className() const override { return "TGIS_LayerVector"; }
    Extent extent() const override;
    Extent extentIn(const CoordinateSystem& system) const override;

    /// The type that was set or read from the file; failing that, the first shape's. Other types may still be added.
    ShapeType defaultShapeType() const;
    void setDefaultShapeType(ShapeType type);

    // Fields

    const std::vector<Field>& fields() const { return data_.attributes.fields(); }
    /// The position of the field with that name or new name, in any case; -1 if there is none.
    int findField(const QString& name) const;
    /// The same, but a missing field throws.
    int fieldIndex(const QString& name) const;
    /// Returns its position. Throws if the name is blank or taken.
    int addField(const Field& field);
    /// Adds the field unless there is one of that name, and returns the position of either.
    int ensureField(const Field& field);
    /// The field keeps its type and values. Throws if the name is blank or another field's, unless it is its own.
    void renameField(int field, const QString& name, int width, int decimals);
    void deleteField(int field);
    /// `name` if it is free, else a free name of at most 10 characters made from it, such as "NAME_1".
    QString uniqueFieldName(const QString& name) const;
    /// Gives the layer exactly the fields of `source`, all null.
    void importStructure(const TGIS_LayerVector& source);

    // Reading shapes

    std::size_t shapeCount() const { return rowCount() - deletedCount_; }
    /// The highest uid handed out, deleted or not; 0 when there is none.
    Uid lastUid() const { return rowCount() == 0 ? 0 : uidAt(static_cast<Row>(rowCount() - 1)); }
    bool contains(Uid uid) const { return findRow(uid).has_value(); }
    /// A handle that tests false if there is no such shape.
    Shape shape(Uid uid);

    /// The uids of the shapes found, in layer order; `find()` gives all. Throws `Error` for a bad condition.
    std::vector<Uid> find(const Search& search = {}, const Progress& progress = {}) const;
    /// The shape nearest to `point` and within `tolerance` of it, the one drawn last among equals. Point and
    /// tolerance are in `system`, by default the layer's own.
    std::optional<Uid> locate(Point point, double tolerance, const CoordinateSystem& system = {}) const;
    /// Every such shape, the nearest first.
    std::vector<Uid> locateAll(Point point, double tolerance, const CoordinateSystem& system = {}) const;

    /// Valid until the layer is edited.
    GeometryView geometry(Uid uid) const { return (*data_.geometries)[rowOf(uid)]; }
    Geometry geometryIn(Uid uid, const CoordinateSystem& system) const;
    /// Square metres and metres on the ground.
    double area(Uid uid) const { return coordinateSystem().area(geometry(uid)); }
    double length(Uid uid) const { return coordinateSystem().length(geometry(uid)); }
    /// The areas of many shapes, on all cores.
    std::vector<double> areas(std::span<const Uid> uids) const;

    Value value(Uid uid, int field) const { return column(field).value(rowOf(uid)); }
    /// Also knows GIS_UID, GIS_AREA, GIS_LENGTH and GIS_SELECTED.
    Value value(Uid uid, const QString& field) const;

    // Editing shapes

    /// `geometry` is in the layer's coordinate system. The new shape's values are null.
    Uid addShape(GeometryView geometry);
    /// Adds every row as a shape, with the heights and measures of the same rows. Their uids follow one another from
    /// the one returned.
    Uid addShapes(GeometryTable geometries, const HeightsAndMeasures& heights = {});
    /// Copies shapes of another layer, converted to this one's coordinate system, with their heights and measures and
    /// the values of the fields that both have by name. Their uids follow one another from the one returned.
    Uid copyShapes(const TGIS_LayerVector& source, std::span<const Uid> uids);
    /// The same, with the values of field i of `source` going to field `targets[i]`, or nowhere if that is -1.
    Uid copyShapes(const TGIS_LayerVector& source, std::span<const Uid> uids, std::span<const int> targets);
    Uid copyShape(const TGIS_LayerVector& source, Uid uid) { return copyShapes(source, {&uid, 1}); }
    void deleteShape(Uid uid);
    /// Removes every shape and starts the uids again from 1. The fields stay.
    void clear();

    /// Converts as `Value::as` does, and throws as it does.
    void setValue(Uid uid, int field, const Value& value);
    void setValue(Uid uid, const QString& field, const Value& value) { setValue(uid, fieldIndex(field), value); }
    /// Sets a field of the shapes `first`, `first` + 1 ...
    void setValues(Uid first, int field, std::span<const double> values);
    /// Gives the shapes `first`, `first` + 1 ... the values of the shapes `sourceUids` of another layer, on all cores.
    /// Field i of `source` goes to field `targets[i]`, or nowhere if that is -1.
    void copyValues(Uid first, const TGIS_LayerVector& source, std::span<const Uid> sourceUids,
                    std::span<const int> targets);
    /// For each field of `source`, the position of this layer's field of that name, or -1.
    std::vector<int> matchFields(const TGIS_LayerVector& source) const;

    bool isModified() const override { return modified_; }
    /// Discards the unsaved edits. A layer in memory loses all its shapes and keeps its fields.
    void revert();

    // Selection

    bool isSelected(Uid uid) const { return isRowSelected(rowOf(uid)); }
    void setSelected(Uid uid, bool selected);
    void deselectAll();
    std::size_t selectedCount() const { return selectedCount_; }

    // By row, for loops over many shapes. A deleted shape keeps its row, without geometry, until a save.

    std::size_t rowCount() const { return data_.geometries->size(); }
    Row rowOf(Uid uid) const;
    std::vector<Row> rowsOf(std::span<const Uid> uids) const;
    Uid uidAt(Row row) const { return data_.uids.empty() ? Uid{row} + 1 : data_.uids[row]; }
    bool isRowSelected(Row row) const { return row < selected_.size() && selected_[row]; }
    /// Decoded when first asked for; valid until the layer is edited.
    const Column& column(int field) const { return data_.attributes.column(field); }
    /// Reads every column at once, which is quicker than one after the other.
    void loadColumns() const { data_.attributes.loadAll(); }
    /// All geometries in `system` (by default the layer's own), converted once and kept. Later edits leave the table
    /// that was returned as it is.
    std::shared_ptr<const GeometryTable> geometries(const CoordinateSystem& system = {}) const;
    const VectorData& data() const { return data_; }

protected:
    /// Makes `data` the content and what `revert` returns to. Handles and the selection survive only if `sameRows`.
    void setStoredData(VectorData data, bool sameRows = false);
    /// Whether shapes were added or deleted since `setStoredData`.
    bool shapesChanged() const { return !stored_ || stored_->geometries != data_.geometries; }
    /// What `setStoredData` was given.
    const VectorData& storedData() const { return stored_.value(); }
    /// How many of the first rows are those of `storedData`: all of its rows, or none after `clear`.
    std::size_t storedRowCount() const { return stored_ && !cleared_ ? stored_->geometries->size() : 0; }

private:
    struct Converted {
        CoordinateSystem from;
        CoordinateSystem to;
        std::shared_ptr<const GeometryTable> table;
    };

    std::optional<Row> findRow(Uid uid) const;
    std::vector<Row> candidateRows(const Search& search) const;
    void checkFieldName(const QString& name, int field) const;
    GeometryTable& editGeometries();
    Uid beginAdding(std::size_t count);
    VectorData withoutShapes() const;
    void replaceData(VectorData data, bool sameRows);
    void forgetDerived();
    void markModified();

    VectorData data_;
    std::optional<VectorData> stored_;
    ShapeType defaultType_ = ShapeType::Unknown;
    std::size_t deletedCount_ = 0;
    std::vector<std::uint8_t> selected_;
    std::size_t selectedCount_ = 0;
    bool modified_ = false;
    bool cleared_ = false;
    /// Handles watch it; it is replaced when uids change their meaning.
    std::shared_ptr<TGIS_LayerVector*> anchor_;

    mutable std::mutex derivedMutex_;
    mutable std::optional<Extent> extent_;
    mutable Converted converted_;
};

}  // namespace mappack
