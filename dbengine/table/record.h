#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "dbengine/base/calendar.h"
#include "dbengine/base/numbers.h"
#include "dbengine/table/field.h"

namespace dbengine {

constexpr bool parseLogical(std::string_view stored) {
    return !stored.empty() && (stored[0] == 'T' || stored[0] == 't' || stored[0] == 'Y' || stored[0] == 'y');
}

/// A value for a field of any type; `std::monostate` is blank.
using FieldValue = std::variant<std::monostate, std::string, std::int64_t, double, bool, Date>;

/// `value` as the user would type it.
std::string typedText(const FieldValue& value);

/// A typed view of one record's bytes, which are laid out as in the table file (text in the ANSI code page).
///
/// Values are parsed when they are asked for and a setter writes its own field only, so a field that nobody sets keeps
/// its bytes, whatever they are. Like a span, it owns nothing: fields and bytes must outlive it, and a copy views the
/// same bytes. Field numbers run from 1 and are not checked. Getters that return no `std::string` allocate nothing.
class Record {
public:
    Record() = default;
    Record(std::span<const TDbfFieldDesc> fields, std::span<char> bytes) : fields_(fields), bytes_(bytes) {}

    std::span<const TDbfFieldDesc> fields() const { return fields_; }
    const TDbfFieldDesc& field(int n) const { return fields_[static_cast<std::size_t>(n - 1)]; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }

    /// All of the record, from the deletion flag on.
    std::span<char> bytes() const { return bytes_; }
    std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
    /// Takes over the bytes of a record of the same layout.
    void assign(std::string_view bytes);
    /// Makes it a live record of blanks.
    void clear();

    bool deleted() const { return bytes_[0] == '*'; }
    void setDeleted(bool deleted) { bytes_[0] = deleted ? '*' : ' '; }

    /// The field's bytes, at its full length.
    std::string_view stored(int n) const { return {bytesOf(n).data(), bytesOf(n).size()}; }
    bool isBlank(int n) const;
    double number(int n) const { return parseNumber(stored(n)); }
    std::int64_t integer(int n) const { return parseInteger(stored(n)); }
    bool logical(int n) const { return parseLogical(stored(n)); }
    std::optional<Date> date(int n) const { return parseDate(stored(n)); }
    /// The date in the current picture.
    std::string dateText(int n) const;
    /// 0 for no memo; negative for a binary memo in a dBASE III table.
    std::int32_t memoBlock(int n) const;

    /// Stores `text` left-aligned, cut or padded to the field's length. An empty text blanks a field of any type.
    void setText(int n, std::string_view text);
    /// A number that does not fit fills the field with "*".
    void setNumber(int n, double value);
    void setInteger(int n, std::int64_t value);
    /// Stores a decimal text ("-12.5") digit for digit, however long: rounded to the field's decimals, or cut toward
    /// zero when it has none.
    void setNumberText(int n, std::string_view decimal);
    /// The same for a number that may come from a field like this one. Other programs make a value fit by an exponent
    /// or by fewer decimals; where the field's own form would lose it, it stays as they wrote it.
    void setStoredNumber(int n, std::string_view text);
    void setLogical(int n, bool value);
    void setDate(int n, std::optional<Date> date);
    /// Stores a picture; what is no date blanks the field. The picture that the field already shows changes nothing,
    /// so a date shown without its century keeps it.
    void setDateText(int n, std::string_view picture);
    void setMemoBlock(int n, std::int32_t block);
    /// Stores any value, converted to the field's type. Texts are read as the user would type them.
    void setValue(int n, const FieldValue& value);

    /// Copies a field of another record: byte for byte between equal definitions, else converted. A pair of types
    /// without a conversion, and any memo field, is left alone: memos live in their table's memo file.
    void copyField(int n, const Record& source, int sourceField);

private:
    std::span<char> bytesOf(int n) const {
        return {bytes_.data() + field(n).offset, static_cast<std::size_t>(field(n).length)};
    }
    void setRightAligned(int n, std::string_view text);

    std::span<const TDbfFieldDesc> fields_;
    std::span<char> bytes_;
};

}  // namespace dbengine
