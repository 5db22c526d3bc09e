#include "mappack/model/layer_vector.h"

#include "mappack/model/error.h"

namespace mappack {

TGIS_LayerVector::TGIS_LayerVector() : anchor_(std::make_shared<TGIS_LayerVector*>(this)) {}

TGIS_LayerVector::TGIS_LayerVector(const QString& name, const CoordinateSystem& system, ShapeType defaultType)
    : TGIS_LayerVector() {
    setName(name);
    setCoordinateSystem(system);
    defaultType_ = defaultType;
}

Extent TGIS_LayerVector::extent() const {
    const std::lock_guard lock(derivedMutex_);
    if (!extent_) extent_ = data_.geometries->extent();
    return *extent_;
}

Extent TGIS_LayerVector::extentIn(const CoordinateSystem& system) const {
    const auto table = geometries(system);
    return table == data_.geometries ? extent() : table->extent();
}

ShapeType TGIS_LayerVector::defaultShapeType() const {
    ShapeType type = defaultType_;
    for (std::size_t row = 0; type == ShapeType::Unknown && row < rowCount(); ++row)
        type = (*data_.geometries)[row].type;
    return type;
}

void TGIS_LayerVector::setDefaultShapeType(ShapeType type) {
    defaultType_ = type;
    notifyChanged();
}

std::shared_ptr<const GeometryTable> TGIS_LayerVector::geometries(const CoordinateSystem& system) const {
    const CoordinateSystem& own = coordinateSystem();
    if (!system.isKnown() || !own.isKnown() || system == own) return data_.geometries;
    const std::lock_guard lock(derivedMutex_);
    if (!converted_.table || converted_.from != own || converted_.to != system) {
        converted_ = {};
        const CoordinateTransform transform(own, system);
        if (transform.isIdentity()) return data_.geometries;
        converted_ = {own, system, std::make_shared<GeometryTable>(data_.geometries->transformed(transform))};
    }
    return converted_.table;
}

Geometry TGIS_LayerVector::geometryIn(Uid uid, const CoordinateSystem& system) const {
    return CoordinateTransform(coordinateSystem(), system)(geometry(uid));
}

std::vector<double> TGIS_LayerVector::areas(std::span<const Uid> uids) const {
    std::vector<double> result(uids.size());
    parallelFor(uids.size(), 256, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) result[i] = area(uids[i]);
    });
    return result;
}

std::optional<Row> TGIS_LayerVector::findRow(Uid uid) const {
    if (uid < 1 || uid > lastUid()) return std::nullopt;
    const auto row =
        static_cast<Row>(data_.uids.empty() ? uid - 1 : std::ranges::lower_bound(data_.uids, uid) - data_.uids.begin());
    if (uidAt(row) != uid || data_.deleted[row]) return std::nullopt;
    return row;
}

Row TGIS_LayerVector::rowOf(Uid uid) const {
    if (const auto row = findRow(uid)) return *row;
    throw Error(QString("The layer \"%1\" has no shape %2.").arg(name(), QString::number(uid)));
}

std::vector<Row> TGIS_LayerVector::rowsOf(std::span<const Uid> uids) const {
    std::vector<Row> rows(uids.size());
    std::ranges::transform(uids, rows.begin(), [&](Uid uid) { return rowOf(uid); });
    return rows;
}

Shape TGIS_LayerVector::shape(Uid uid) { return contains(uid) ? Shape(anchor_, uid) : Shape(); }

GeometryTable& TGIS_LayerVector::editGeometries() {
    forgetDerived();
    if (data_.geometries.use_count() > 1) data_.geometries = std::make_shared<GeometryTable>(*data_.geometries);
    return *data_.geometries;
}

/// Adds the rows to all but the geometries, and does so first: reading the columns may fail.
Uid TGIS_LayerVector::beginAdding(std::size_t count) {
    const Uid first = lastUid() + 1;
    data_.attributes.addRows(count);
    data_.deleted.resize(rowCount() + count);
    if (!data_.uids.empty()) {
        for (std::size_t i = 0; i < count; ++i) data_.uids.push_back(first + static_cast<Uid>(i));
    }
    return first;
}

Uid TGIS_LayerVector::addShape(GeometryView geometry) {
    const Geometry copy(geometry);
    const Uid uid = beginAdding(1);
    editGeometries().append(copy);
    markModified();
    return uid;
}

Uid TGIS_LayerVector::addShapes(GeometryTable geometries, const HeightsAndMeasures& heights) {
    if (geometries.size() == 0) return lastUid() + 1;
    const Uid first = beginAdding(geometries.size());
    if (!heights.isEmpty()) {
        auto all = std::make_shared<HeightsAndMeasures>(data_.heights ? *data_.heights : HeightsAndMeasures());
        all->hasHeights |= heights.hasHeights;
        all->hasMeasures |= heights.hasMeasures;
        all->rows.resize(rowCount());
        all->rows.insert(all->rows.end(), heights.rows.begin(),
                         heights.rows.begin() + std::ptrdiff_t(std::min(heights.rows.size(), geometries.size())));
        data_.heights = std::move(all);
    }
    if (rowCount() == 0)
        editGeometries() = std::move(geometries);
    else
        editGeometries().append(geometries);
    markModified();
    return first;
}

Uid TGIS_LayerVector::copyShapes(const TGIS_LayerVector& source, std::span<const Uid> uids) {
    return copyShapes(source, uids, matchFields(source));
}

Uid TGIS_LayerVector::copyShapes(const TGIS_LayerVector& source, std::span<const Uid> uids,
                                 std::span<const int> targets) {
    std::vector<GeometryView> views(uids.size());
    std::ranges::transform(uids, views.begin(), [&](Uid uid) { return source.geometry(uid); });
    GeometryTable copies(views);
    HeightsAndMeasures heights;
    if (const auto& from = source.data().heights) {
        heights = {from->hasHeights, from->hasMeasures, {}};
        for (const Uid uid : uids) {
            const auto* values = from->of(source.rowOf(uid));
            heights.rows.push_back(values ? *values : HeightsAndMeasures::Values());
        }
    }
    const CoordinateTransform transform(source.coordinateSystem(), coordinateSystem());
    const Uid first = addShapes(transform.isIdentity() ? std::move(copies) : copies.transformed(transform), heights);
    copyValues(first, source, uids, targets);
    return first;
}

void TGIS_LayerVector::deleteShape(Uid uid) {
    const Row row = rowOf(uid);
    setSelected(uid, false);
    editGeometries().erase(row);
    data_.deleted[row] = 1;
    ++deletedCount_;
    markModified();
}

VectorData TGIS_LayerVector::withoutShapes() const {
    VectorData data;
    for (const Field& field : fields()) data.attributes.addField(field);
    return data;
}

void TGIS_LayerVector::clear() {
    modified_ = cleared_ = stored_.has_value();
    replaceData(withoutShapes(), false);
}

void TGIS_LayerVector::revert() {
    modified_ = cleared_ = false;
    replaceData(stored_ ? *stored_ : withoutShapes(), stored_ && !shapesChanged());
    anchor_ = std::make_shared<TGIS_LayerVector*>(this);
}

void TGIS_LayerVector::setStoredData(VectorData data, bool sameRows) {
    data.deleted.resize(data.geometries->size());
    stored_ = data;
    modified_ = cleared_ = false;
    replaceData(std::move(data), sameRows);
}

void TGIS_LayerVector::replaceData(VectorData data, bool sameRows) {
    if (data.geometries != data_.geometries) forgetDerived();
    data_ = std::move(data);
    deletedCount_ = data_.deleted.size() - static_cast<std::size_t>(std::ranges::count(data_.deleted, 0));
    if (!sameRows) {
        anchor_ = std::make_shared<TGIS_LayerVector*>(this);
        selected_.clear();
        selectedCount_ = 0;
    }
    notifyChanged();
}

void TGIS_LayerVector::forgetDerived() {
    extent_.reset();
    converted_ = {};
}

void TGIS_LayerVector::markModified() {
    modified_ = true;
    notifyChanged();
}

void TGIS_LayerVector::setSelected(Uid uid, bool selected) {
    const Row row = rowOf(uid);
    if (isRowSelected(row) == selected) return;
    selected_.resize(rowCount());
    selected_[row] = selected;
    selectedCount_ = selected ? selectedCount_ + 1 : selectedCount_ - 1;
    notifyChanged();
}

void TGIS_LayerVector::deselectAll() {
    if (selectedCount_ == 0) return;
    selected_.clear();
    selectedCount_ = 0;
    notifyChanged();
}

}  // namespace mappack
