#pragma once

#include <bit>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mappack/model/field.h"

namespace mappack {

/// The values of one field by row, packed. Any number of threads may use the const members at once.
class Column {
public:
    /// `rows` nulls.
    explicit Column(FieldType type = FieldType::String, std::size_t rows = 0);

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
        return {pool_.data() + (cell >> kLengthBits), cell & ((1u << kLengthBits) - 1)};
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
    void setNull(std::size_t row) {
        cells_[row] = 0;
        present_[row] = 0;
    }

    /// The rows of several columns of one type, one column after the other.
    static Column joined(FieldType type, std::span<const Column> pieces);

private:
    /// A text's cell holds its offset in the pool above its length.
    static constexpr int kLengthBits = 28;

    FieldType type_;
    std::vector<std::int64_t> cells_;
    std::vector<std::uint8_t> present_;
    std::string pool_;
};

}  // namespace mappack
