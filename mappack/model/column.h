#pragma once

#include <bit>
#include <memory>
#include <string>
#include <string_view>

#include "mappack/model/field.h"
#include "mappack/model/raw_vector.h"

namespace mappack {

/// The values of one field by row, packed. Any number of threads may use the const members at once.
class Column {
public:
    /// `rows` nulls.
    explicit Column(FieldType type = FieldType::String, std::size_t rows = 0);
    /// A column whose every row is still to be set. Several threads may do that, each for its own rows, with any setter
    /// but `set` and `setText`. Texts can then be borrowed from `backing`.
    static Column unset(FieldType type, std::size_t rows, std::shared_ptr<const RawVector<char>> backing);

    FieldType type() const { return type_; }
    std::size_t size() const { return cells_.size(); }

    bool isNull(std::size_t row) const { return !present_[row]; }
    Value value(std::size_t row) const;
    /// Of a `Number` column, or a `Boolean` (0 or 1) or `Date` one (the Julian day). 0 for null.
    std::int64_t integer(std::size_t row) const { return cells_[row]; }
    /// Of any column but a `String` one. 0 for null.
    double real(std::size_t row) const {
        return type_ == FieldType::Float ? std::bit_cast<double>(cells_[row]) : static_cast<double>(cells_[row]);
    }
    /// Of a `String` column, in UTF-8; empty for null. Valid until the column changes.
    std::string_view text(std::size_t row) const {
        const auto cell = static_cast<std::uint64_t>(cells_[row]);
        const std::size_t offset = cell >> kLengthBits;
        return {offset < backingSize_ ? backing_->data() + offset : pool_.data() + (offset - backingSize_),
                cell & ((1u << kLengthBits) - 1)};
    }

    /// New rows are null.
    void resize(std::size_t rows);
    /// Converts as `Value::as` does, and throws as it does.
    void set(std::size_t row, const Value& value);
    /// The same for a cell of another column.
    void set(std::size_t row, const Column& source, std::size_t sourceRow);
    /// Each is for the types that its getter is for; `setReal` only for `Float`.
    void setInteger(std::size_t row, std::int64_t number) {
        cells_[row] = number;
        present_[row] = 1;
    }
    void setReal(std::size_t row, double number);
    void setText(std::size_t row, std::string_view utf8);
    /// `utf8` lies within the backing.
    void borrowText(std::size_t row, std::string_view utf8) {
        setPlace(row, utf8.data() - backing_->data(), utf8.size());
    }
    void setNull(std::size_t row) {
        cells_[row] = 0;
        present_[row] = 0;
    }

private:
    /// A text's cell holds its offset above its length. Offsets run through the backing and then the pool.
    static constexpr int kLengthBits = 28;

    void setPlace(std::size_t row, std::size_t offset, std::size_t length) {
        setInteger(row, static_cast<std::int64_t>(offset << kLengthBits | length));
    }

    FieldType type_;
    RawVector<std::int64_t> cells_;
    RawVector<std::uint8_t> present_;
    std::shared_ptr<const RawVector<char>> backing_;
    std::size_t backingSize_ = 0;
    std::string pool_;
};

}  // namespace mappack
