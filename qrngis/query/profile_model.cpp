#include "qrngis/query/profile_model.h"

#include "mappack/model/layer_vector.h"

namespace qrngis {

using namespace mappack;

namespace {

GridTexts FillProfileFieldNames(const TGIS_LayerVector& layer, bool details) {
    GridTexts texts = {{"GIS_UID"}};
    for (const Field& field : layer.fields()) texts.push_back({details ? field.newName : field.name});
    return texts;
}

void appendColumn(GridTexts& texts, const Shape& shape) {
    const Row row = shape.layer().rowOf(shape.uid());
    const AttributeTable record = shape.layer().data().attributes.subset({&row, 1});
    texts[0] << QString::number(shape.uid());
    for (int field = 0; field < std::ssize(record.fields()); ++field)
        texts[field + 1] << record.column(field).value(0).toText();
}

}  // namespace

bool ProfileModel::add(const Shape& shape, bool details) {
    const TGIS_LayerVector& layer = shape.layer();
    std::vector<Shape> shapes = shapes_;
    std::erase_if(shapes, [&](const Shape& shown) { return !shown || &shown.layer() != &layer; });
    if (std::ranges::find(shapes, shape.uid(), &Shape::uid) == shapes.end()) shapes.push_back(shape);
    if (shapes.size() > mostShapes) return false;
    GridTexts texts = FillProfileFieldNames(layer, details);
    for (const Shape& shown : shapes) appendColumn(texts, shown);

    beginResetModel();
    layerName_ = layer.name();
    shapes_ = std::move(shapes);
    texts_ = std::move(texts);
    endResetModel();
    return true;
}

void ProfileModel::ClearProfileGrid() {
    beginResetModel();
    layerName_.clear();
    shapes_.clear();
    texts_.clear();
    endResetModel();
}

QVariant ProfileModel::cell(int row, int column, int role) const {
    const bool isText = role == Qt::DisplayRole || (role == Qt::ToolTipRole && balloons_);
    return isText && row < rowCount() ? texts_[row][column] : QVariant();
}

QVariant ProfileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return cell(index.row(), index.column() + 1, role);
}

QVariant ProfileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return orientation == Qt::Vertical ? cell(section, 0, role) : QVariant();
}

}  // namespace qrngis
