#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "mappack/model/column.h"
#include "mappack/model/geometry_table.h"

namespace mappack {

/// Where the columns of a table come from when they are first needed.
class ColumnSource {
public:
    virtual ~ColumnSource() = default;
    /// The given fields' columns, made of the given rows, in one pass over the data. Throws `Error`.
    virtual std::vector<Column> read(std::span<const int> fields, std::span<const Row> rows) const = 0;
};

/// The fields of a layer and their values. Copies share their columns until one is written to.
/// Any number of threads may use the const members at once.
class AttributeTable {
public:
    AttributeTable() = default;
    AttributeTable(std::vector<Field> fields, std::vector<Column> columns, std::size_t rows);
    AttributeTable(std::vector<Field> fields, std::shared_ptr<const ColumnSource> source, std::size_t rows);

    const std::vector<Field>& fields() const { return fields_; }
    std::size_t rowCount() const { return rows_; }

    /// These throw `Error` if there is no such field or its source fails.
    const Field& field(int field) const;
    const Column& column(int field) const;
    Column& editColumn(int field);
    /// Reads those of the columns that are still in the source, in one pass.
    void load(std::span<const int> fields) const;
    void loadAll() const;
    /// A table of these rows alone. Of the columns that are still in the source it reads no other row.
    AttributeTable subset(std::span<const Row> rows) const;

    /// The number that the field had when the table was made; none for one added since.
    std::optional<int> origin(int field) const { return slot(field).origin; }
    /// Whether `editColumn` was called for the field.
    bool isEdited(int field) const { return slot(field).edited; }

    void addField(const Field& field);
    /// The type must stay as it is.
    void redefineField(int field, const Field& definition);
    void deleteField(int field);
    /// New rows are null.
    void addRows(std::size_t count);

private:
    struct Values {
        std::atomic<bool> loaded = false;
        Column column;
    };
    struct Slot {
        std::shared_ptr<Values> values;
        std::optional<int> origin;
        bool edited = false;
    };
    struct Loader {
        std::shared_ptr<const ColumnSource> source;
        std::mutex mutex;
    };

    static std::shared_ptr<Values> loadedValues(Column column);
    std::size_t checked(int field) const;
    const Slot& slot(int field) const { return slots_[checked(field)]; }
    Column& ownColumn(int field);

    std::vector<Field> fields_;
    std::vector<Slot> slots_;
    std::shared_ptr<Loader> loader_;
    std::size_t rows_ = 0;
};

}  // namespace mappack
