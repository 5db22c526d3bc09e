#pragma once

#include <QDate>
#include <QString>
#include <concepts>
#include <cstdint>
#include <optional>
#include <variant>

namespace mappack {

/// `Number` holds 64-bit integers, `Float` doubles.
enum class FieldType { String = 0, Number = 1, Float = 2, Boolean = 3, Date = 4 };

/// The decimals of a `Float` field whose source names none: enough to write it out without loss.
inline constexpr int kDecimalsOfDouble = 15;

/// An attribute of a layer. Width and decimals guide how it is written to a file, where a value may widen the field but
/// is rounded to its decimals; they never cut a value in memory.
struct Field {
    Field() = default;
    Field(const QString& fieldName, FieldType fieldType, int fieldWidth = 0, int fieldDecimals = 0)
        : name(fieldName), newName(fieldName), type(fieldType), width(fieldWidth), decimals(fieldDecimals) {}

    QString name;
    /// The name to show: that of the layer's field side file, else `name`. Either one finds the field.
    QString newName;
    FieldType type = FieldType::String;
    int width = 0;
    int decimals = 0;
    /// The letter of the dBASE field that it was read from, which a `Float` keeps ('N' or 'F'); 0 for one from
    /// elsewhere.
    char dbaseLetter = 0;

    bool isNumeric() const { return type == FieldType::Number || type == FieldType::Float; }

    friend bool operator==(const Field&, const Field&) = default;
};

/// The value of a field, or null.
class Value {
public:
    Value() = default;
    Value(QString text) : data_(std::move(text)) {}
    Value(const char* text) : data_(QString::fromUtf8(text)) {}
    Value(bool flag) : data_(flag) {}
    template <std::integral Integer>
    Value(Integer number) : data_(static_cast<std::int64_t>(number)) {}
    Value(double number) : data_(number) {}
    Value(QDate date) : data_(date) {}

    bool isNull() const { return data_.index() == 0; }
    /// `String` for null.
    FieldType type() const { return isNull() ? FieldType::String : static_cast<FieldType>(data_.index() - 1); }

    /// Empty for null; floats with up to 15 significant digits; "True" or "False"; dates as yyyy-mm-dd.
    QString toText() const;
    /// These give 0, false or an invalid date for null and for what does not convert.
    std::int64_t toInteger() const;
    double toDouble() const;
    bool toBool() const;
    QDate toDate() const;

    /// The value as a field of that type holds it: floats are rounded for `Number`, and blank text is null for every
    /// type but `String`. Throws `Error` if it does not convert.
    Value as(FieldType target) const;
    /// The same, with no value in place of the error.
    std::optional<Value> converted(FieldType target) const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    template <typename T>
    T convertedOrDefault(FieldType target) const;

    std::variant<std::monostate, QString, std::int64_t, double, bool, QDate> data_;
};

/// A float as `Value::toText` writes it.
QString floatText(double number);

}  // namespace mappack
