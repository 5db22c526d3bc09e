#include "mappack/model/error.h"
#include "mappack/model/layer_vector.h"
#include "mappack/model/virtual_field.h"

namespace mappack {

int TGIS_LayerVector::findField(const QString& name) const {
    for (const auto member : {&Field::name, &Field::newName}) {
        const auto found = std::ranges::find_if(
            fields(), [&](const Field& field) { return (field.*member).compare(name, Qt::CaseInsensitive) == 0; });
        if (found != fields().end()) return static_cast<int>(found - fields().begin());
    }
    return -1;
}

int TGIS_LayerVector::fieldIndex(const QString& name) const {
    const int field = findField(name);
    if (field < 0) throw Error(QString("The layer \"%1\" has no field \"%2\".").arg(this->name(), name));
    return field;
}

void TGIS_LayerVector::checkFieldName(const QString& name, int field) const {
    if (name.trimmed().isEmpty()) throw Error("A field needs a name.");
    const int holder = findField(name);
    if (holder >= 0 && holder != field) throw Error(QString("There is already a field \"%1\".").arg(name));
}

int TGIS_LayerVector::addField(const Field& field) {
    checkFieldName(field.name, -1);
    Field added = field;
    if (added.newName.isEmpty() || findField(added.newName) >= 0) added.newName = added.name;
    data_.attributes.addField(added);
    markModified();
    return static_cast<int>(fields().size()) - 1;
}

int TGIS_LayerVector::ensureField(const Field& field) {
    const int found = findField(field.name);
    return found >= 0 ? found : addField(field);
}

void TGIS_LayerVector::renameField(int field, const QString& name, int width, int decimals) {
    const Field& old = data_.attributes.field(field);
    // A table from elsewhere may have two fields of one name; each keeps it through a change of size.
    if (name != old.name) checkFieldName(name, field);
    Field renamed(name, old.type, width, decimals);
    if (name == old.name) renamed.newName = old.newName;
    data_.attributes.redefineField(field, renamed);
    markModified();
}

void TGIS_LayerVector::deleteField(int field) {
    data_.attributes.deleteField(field);
    markModified();
}

QString TGIS_LayerVector::uniqueFieldName(const QString& name) const {
    QString candidate = name;
    for (int n = 1; findField(candidate) >= 0; ++n) {
        const QString suffix = "_" + QString::number(n);
        candidate = name.left(10 - suffix.size()) + suffix;
    }
    return candidate;
}

void TGIS_LayerVector::importStructure(const TGIS_LayerVector& source) {
    AttributeTable table;
    table.addRows(rowCount());
    for (const Field& field : source.fields()) table.addField(field);
    data_.attributes = std::move(table);
    markModified();
}

std::vector<int> TGIS_LayerVector::matchFields(const TGIS_LayerVector& source) const {
    std::vector<int> targets;
    for (const Field& field : source.fields()) {
        const std::size_t same = targets.size();
        const bool inPlace = same < fields().size() && fields()[same].name == field.name;
        targets.push_back(inPlace ? static_cast<int>(same) : findField(field.name));
    }
    return targets;
}

Value TGIS_LayerVector::value(Uid uid, const QString& field) const {
    const auto builtIn = findField(field) < 0 ? findVirtualField(field) : std::nullopt;
    if (!builtIn) return value(uid, fieldIndex(field));
    switch (*builtIn) {
        case VirtualField::Uid: return uidAt(rowOf(uid));
        case VirtualField::Area: return area(uid);
        case VirtualField::Length: return length(uid);
        default: return isSelected(uid);
    }
}

void TGIS_LayerVector::setValue(Uid uid, int field, const Value& value) {
    const Row row = rowOf(uid);
    data_.attributes.editColumn(field).set(row, value);
    markModified();
}

void TGIS_LayerVector::setValues(Uid first, int field, std::span<const double> values) {
    Column& column = data_.attributes.editColumn(field);
    modified_ = true;
    for (const double value : values) {
        if (column.type() == FieldType::Float)
            column.setReal(rowOf(first++), value);
        else
            column.set(rowOf(first++), value);
    }
    markModified();
}

void TGIS_LayerVector::copyValues(Uid first, const TGIS_LayerVector& source, std::span<const Uid> sourceUids,
                                  std::span<const int> targets) {
    if (sourceUids.empty()) return;
    const std::vector<Row> sourceRows = source.rowsOf(sourceUids);
    const Row firstRow = rowOf(first);
    if (firstRow + sourceRows.size() > rowCount()) throw Error("There are more values than shapes.");

    std::vector<int> sourceFields;
    std::vector<Column*> columns;
    for (int field = 0; field < std::ssize(targets); ++field) {
        if (targets[field] < 0) continue;
        Column* column = &data_.attributes.editColumn(targets[field]);
        if (std::ranges::count(columns, column) > 0) continue;
        sourceFields.push_back(field);
        columns.push_back(column);
    }
    source.data_.attributes.load(sourceFields);

    modified_ = true;
    const std::size_t fieldsPerSlice = sourceRows.size() < 2000 ? columns.size() : 1;
    parallelFor(columns.size(), fieldsPerSlice, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const Column& from = source.column(sourceFields[i]);
            for (std::size_t n = 0; n < sourceRows.size(); ++n) columns[i]->set(firstRow + n, from, sourceRows[n]);
        }
    });
    markModified();
}

}  // namespace mappack
