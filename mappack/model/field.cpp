#include "mappack/model/field.h"

#include <charconv>
#include <cmath>

#include "mappack/model/error.h"

namespace mappack {

namespace {

std::optional<double> parseDouble(const QString& text) {
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<std::int64_t> rounded(std::optional<double> number) {
    if (!number || !(std::abs(*number) < 0x1p63)) return std::nullopt;
    return std::llround(*number);
}

std::optional<std::int64_t> parseInteger(const QString& text) {
    bool ok = false;
    const std::int64_t number = text.toLongLong(&ok);
    return ok ? number : rounded(parseDouble(text));
}

std::optional<bool> parseBool(const QString& text) {
    const QString word = text.trimmed().toUpper();
    if (word == u"TRUE" || word == u"T" || word == u"YES" || word == u"Y" || word == u"1") return true;
    if (word == u"FALSE" || word == u"F" || word == u"NO" || word == u"N" || word == u"0") return false;
    return std::nullopt;
}

/// Year, month and day, with or without separators; a time after them is ignored.
std::optional<QDate> parseDate(const QString& text) {
    const QString day = text.trimmed().section(' ', 0, 0).section('T', 0, 0).replace('/', '-');
    const QDate date = QDate::fromString(day, day.contains('-') ? u"yyyy-M-d" : u"yyyyMMdd");
    return date.isValid() ? std::optional(date) : std::nullopt;
}

template <typename T>
std::optional<Value> valueOf(const std::optional<T>& parsed) {
    return parsed ? std::optional<Value>(*parsed) : std::nullopt;
}

std::optional<Value> fromText(const QString& text, FieldType target) {
    if (text.trimmed().isEmpty()) return Value();
    switch (target) {
        case FieldType::Number: return valueOf(parseInteger(text));
        case FieldType::Float: return valueOf(parseDouble(text));
        case FieldType::Boolean: return valueOf(parseBool(text));
        default: return valueOf(parseDate(text));
    }
}

std::optional<Value> fromNumber(double number, FieldType target) {
    if (!std::isfinite(number)) return Value();
    switch (target) {
        case FieldType::Number: return valueOf(rounded(number));
        case FieldType::Float: return Value(number);
        case FieldType::Boolean: return Value(number != 0);
        default: return std::nullopt;
    }
}

}  // namespace

QString floatText(double number) {
    char text[32];
    const auto end = std::to_chars(text, std::end(text), number == 0 ? 0 : number, std::chars_format::general, 15).ptr;
    return QString::fromLatin1(text, end - text);
}

QString Value::toText() const {
    if (isNull()) return {};
    switch (type()) {
        case FieldType::String: return std::get<QString>(data_);
        case FieldType::Number: return QString::number(std::get<std::int64_t>(data_));
        case FieldType::Float: return floatText(std::get<double>(data_));
        case FieldType::Boolean: return std::get<bool>(data_) ? QStringLiteral("True") : QStringLiteral("False");
        default: return std::get<QDate>(data_).toString(Qt::ISODate);
    }
}

std::optional<Value> Value::converted(FieldType target) const {
    if (isNull()) return *this;
    if (target == FieldType::String) return Value(toText());
    switch (type()) {
        case FieldType::String: return fromText(std::get<QString>(data_), target);
        case FieldType::Number:
            if (target == FieldType::Number) return *this;
            return fromNumber(static_cast<double>(std::get<std::int64_t>(data_)), target);
        case FieldType::Float: return fromNumber(std::get<double>(data_), target);
        case FieldType::Boolean: return fromNumber(std::get<bool>(data_) ? 1 : 0, target);
        default:
            if (!std::get<QDate>(data_).isValid()) return Value();
            return target == FieldType::Date ? std::optional(*this) : std::nullopt;
    }
}

template <typename T>
T Value::convertedOrDefault(FieldType target) const {
    const std::optional<Value> value = converted(target);
    return value && !value->isNull() ? std::get<T>(value->data_) : T();
}

std::int64_t Value::toInteger() const { return convertedOrDefault<std::int64_t>(FieldType::Number); }

double Value::toDouble() const { return convertedOrDefault<double>(FieldType::Float); }

bool Value::toBool() const { return convertedOrDefault<bool>(FieldType::Boolean); }

QDate Value::toDate() const { return convertedOrDefault<QDate>(FieldType::Date); }

Value Value::as(FieldType target) const {
    if (std::optional<Value> value = converted(target)) return *std::move(value);
    static constexpr const char* kKinds[] = {"text", "whole number", "number", "logical value", "date"};
    throw Error(QString("\"%1\" is not a valid %2.").arg(toText(), kKinds[static_cast<int>(target)]));
}

}  // namespace mappack
