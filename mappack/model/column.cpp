#include "mappack/model/column.h"

#include <cmath>

#include "mappack/model/error.h"

namespace mappack {

Column::Column(FieldType type, std::size_t rows) : type_(type), cells_(rows, 0), present_(rows, 0) {}

Column Column::unset(FieldType type, std::size_t rows, std::shared_ptr<const RawVector<char>> backing) {
    Column column(type);
    column.cells_.resize(rows);
    column.present_.resize(rows);
    column.backingSize_ = backing->size();
    column.backing_ = std::move(backing);
    return column;
}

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
    cells_.resize(rows, 0);
    present_.resize(rows, 0);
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
    setPlace(row, backingSize_ + pool_.size(), utf8.size());
    pool_.append(utf8);
}

}  // namespace mappack
