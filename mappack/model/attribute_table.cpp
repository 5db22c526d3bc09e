#include "mappack/model/attribute_table.h"

#include <algorithm>
#include <numeric>

#include "mappack/model/error.h"
#include "mappack/model/parallel.h"

namespace mappack {

AttributeTable::AttributeTable(std::vector<Field> fields, std::vector<Column> columns, std::size_t rows)
    : fields_(std::move(fields)), rows_(rows) {
    for (Column& column : columns) slots_.push_back({loadedValues(std::move(column)), static_cast<int>(slots_.size())});
}

AttributeTable::AttributeTable(std::vector<Field> fields, std::shared_ptr<const ColumnSource> source, std::size_t rows)
    : fields_(std::move(fields)), loader_(std::make_shared<Loader>()), rows_(rows) {
    loader_->source = std::move(source);
    while (slots_.size() < fields_.size())
        slots_.push_back({std::make_shared<Values>(), static_cast<int>(slots_.size())});
}

std::shared_ptr<AttributeTable::Values> AttributeTable::loadedValues(Column column) {
    auto values = std::make_shared<Values>();
    values->column = std::move(column);
    values->loaded = true;
    return values;
}

std::size_t AttributeTable::checked(int field) const {
    if (static_cast<std::size_t>(field) >= slots_.size()) throw Error("The layer has no such field.");
    return static_cast<std::size_t>(field);
}

const Field& AttributeTable::field(int field) const { return fields_[checked(field)]; }

const Column& AttributeTable::column(int field) const {
    const Values& values = *slot(field).values;
    if (!values.loaded) load({&field, 1});
    return values.column;
}

Column& AttributeTable::ownColumn(int field) {
    const Column& shared = column(field);
    std::shared_ptr<Values>& values = slots_[field].values;
    if (values.use_count() > 1) values = loadedValues(shared);
    return values->column;
}

Column& AttributeTable::editColumn(int field) {
    Column& own = ownColumn(field);
    slots_[field].edited = true;
    return own;
}

void AttributeTable::load(std::span<const int> fields) const {
    if (!loader_) return;
    const std::lock_guard lock(loader_->mutex);
    std::vector<int> origins;
    std::vector<Values*> targets;
    for (const int field : fields) {
        const Slot& wanted = slot(field);
        if (wanted.values->loaded || std::ranges::count(origins, *wanted.origin) > 0) continue;
        origins.push_back(*wanted.origin);
        targets.push_back(wanted.values.get());
    }
    if (origins.empty()) return;
    std::vector<Row> rows(rows_);
    std::iota(rows.begin(), rows.end(), 0);
    std::vector<Column> columns = loader_->source->read(origins, rows);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        targets[i]->column = std::move(columns[i]);
        targets[i]->loaded = true;
    }
}

void AttributeTable::loadAll() const {
    std::vector<int> all(fields_.size());
    std::iota(all.begin(), all.end(), 0);
    load(all);
}

AttributeTable AttributeTable::subset(std::span<const Row> rows) const {
    std::vector<int> loaded, unread, origins;
    for (int field = 0; field < std::ssize(fields_); ++field)
        (slots_[field].values->loaded ? loaded : unread).push_back(field);
    for (const int field : unread) origins.push_back(*slots_[field].origin);

    std::vector<Column> columns(fields_.size());
    if (!unread.empty()) {
        std::vector<Column> read = loader_->source->read(origins, rows);
        for (std::size_t i = 0; i < unread.size(); ++i) columns[unread[i]] = std::move(read[i]);
    }
    parallelFor(loaded.size(), rows.size() < 50000 ? 16 : 1, [&](std::size_t begin, std::size_t end) {
        for (const int field : std::span(loaded).subspan(begin, end - begin)) {
            const Column& whole = column(field);
            columns[field] = Column(whole.type(), rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) columns[field].set(i, whole, rows[i]);
        }
    });
    return {fields_, std::move(columns), rows.size()};
}

void AttributeTable::addField(const Field& field) {
    slots_.push_back({loadedValues(Column(field.type, rows_)), std::nullopt});
    fields_.push_back(field);
}

void AttributeTable::redefineField(int field, const Field& definition) { fields_[checked(field)] = definition; }

void AttributeTable::deleteField(int field) {
    fields_.erase(fields_.begin() + checked(field));
    slots_.erase(slots_.begin() + field);
}

void AttributeTable::addRows(std::size_t count) {
    if (loader_) loadAll();
    loader_.reset();
    rows_ += count;
    for (int field = 0; field < std::ssize(fields_); ++field) ownColumn(field).resize(rows_);
}

}  // namespace mappack
