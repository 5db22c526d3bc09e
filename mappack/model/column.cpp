#include "mappack/model/column.h"

#include <cmath>

#include "mappack/model/error.h"

namespace mappack {

Column::Column(FieldType type, std::size_t rows) : type_(type), cells_(rows), present_(rows) {}

Value Column::value(std::size_t row) const {
    if (isNull(row)) return {};
    switch (type_) {
        case FieldType::String: return QString::fromUtf8(text(row).data(), static_cast<qsizetype>(text(row).size()));
        case FieldType::Number: return integer(row);
        case FieldType::Float: return real(row);
        case FieldType::Boolean: return integer(row) != 0;
        default: return QDate::fromJulianDay(integer(row));
    }
}

void Column::resize(std::size_t rows) {
    cells_.resize(rows);
    present_.resize(rows);
}

void Column::set(std::size_t row, const Value& value) {
    const Value stored = value.as(type_);
    if (stored.isNull()) return setNull(row);
    switch (type_) {
        case FieldType::String: return setText(row, stored.toText().toStdString());
        case FieldType::Float: return setReal(row, stored.toDouble());
        case FieldType::Date: return setInteger(row, stored.toDate().toJulianDay());
        default: return setInteger(row, stored.toInteger());
    }
}

void Column::set(std::size_t row, const Column& source, std::size_t sourceRow) {
    if (source.isNull(sourceRow))
        setNull(row);
    else if (source.type_ != type_)
        set(row, source.value(sourceRow));
    else if (type_ == FieldType::String)
        setText(row, source.text(sourceRow));
    else
        setInteger(row, source.cells_[sourceRow]);
}

void Column::setReal(std::size_t row, double number) {
    if (std::isfinite(number))
        setInteger(row, std::bit_cast<std::int64_t>(number));
    else
        setNull(row);
}

void Column::setText(std::size_t row, std::string_view utf8) {
    if (utf8.size() >> kLengthBits) throw Error("A text is too long for a field.");
    setInteger(row, static_cast<std::int64_t>(pool_.size() << kLengthBits | utf8.size()));
    pool_.append(utf8);
}

Column Column::joined(FieldType type, std::span<const Column> pieces) {
    std::size_t rows = 0;
    std::size_t bytes = 0;
    for (const Column& piece : pieces) {
        rows += piece.size();
        bytes += piece.pool_.size();
    }
    Column whole(type);
    whole.cells_.reserve(rows);
    whole.present_.reserve(rows);
    whole.pool_.reserve(bytes);
    for (const Column& piece : pieces) {
        const auto shift = static_cast<std::int64_t>(whole.pool_.size() << kLengthBits);
        for (const std::int64_t cell : piece.cells_) whole.cells_.push_back(cell + shift);
        whole.present_.insert(whole.present_.end(), piece.present_.begin(), piece.present_.end());
        whole.pool_ += piece.pool_;
    }
    return whole;
}

}  // namespace mappack
