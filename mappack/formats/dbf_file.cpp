#include "mappack/formats/dbf_file.h"

#include <charconv>
#include <cmath>

#include "mappack/formats/bytes.h"
#include "mappack/formats/files.h"
#include "mappack/model/parallel.h"

namespace mappack {

namespace {

RawVector<char> readWhole(const os::Path& path) {
    const os::File file = os::File::open(path);
    RawVector<char> bytes(file.size());
    parallelFor(bytes.size(), 1 << 20, [&](std::size_t begin, std::size_t end) {
        file.readExactlyAt(begin, {bytes.data() + begin, end - begin});
    });
    return bytes;
}

std::string_view trimmedRight(std::string_view cell) {
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\0')) cell.remove_suffix(1);
    return cell;
}

std::string_view digitsOf(std::string_view cell) {
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '+')) cell.remove_prefix(1);
    return trimmedRight(cell);
}

template <typename Number>
std::optional<Number> parseNumber(std::string_view digits) {
    Number number{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() ? std::optional(number) : std::nullopt;
}

std::optional<std::int64_t> decodeInteger(std::string_view cell, char letter) {
    if (letter == 'I') return loadLittle<std::int32_t>(cell.data());
    return parseNumber<std::int64_t>(digitsOf(cell));
}

std::optional<double> decodeReal(std::string_view cell, char letter) {
    if (letter == 'B') return loadLittle<double>(cell.data());
    return parseNumber<double>(digitsOf(cell));
}

/// A fraction in a field without decimals is rounded.
std::optional<std::int64_t> decodeWhole(std::string_view cell, char letter) {
    if (const auto number = decodeInteger(cell, letter)) return number;
    const auto real = decodeReal(cell, letter);
    return real && std::abs(*real) < 0x1p63 ? std::optional<std::int64_t>(std::llround(*real)) : std::nullopt;
}

std::optional<std::int64_t> decodeFlag(std::string_view cell) {
    const std::string_view mark = digitsOf(cell).substr(0, 1);
    if (mark.find_first_of("TtYy") == 0) return 1;
    if (mark.find_first_of("FfNn") == 0) return 0;
    return std::nullopt;
}

std::optional<std::int64_t> decodeJulianDay(std::string_view cell, char letter) {
    if (letter == 'T') {
        const auto day = loadLittle<std::int32_t>(cell.data());
        return day > 0 && !trimmedRight(cell).empty() ? std::optional(day) : std::nullopt;
    }
    const int digits = parseNumber<int>(digitsOf(cell)).value_or(0);
    const QDate date(digits / 10000, digits / 100 % 100, digits % 100);
    return date.isValid() ? std::optional(date.toJulianDay()) : std::nullopt;
}

bool isKnownKind(char letter, int width) {
    if (letter == 'I') return width == 4;
    if (letter == 'B' || letter == 'T') return width == 8;
    return std::string_view("CNFLD").find(letter) != std::string_view::npos;
}

}  // namespace

DbfFile::DbfFile(const os::Path& path, const TextEncoding& assumed)
    : content_(std::make_shared<RawVector<char>>(readWhole(path))), bytes_(content_->data(), content_->size()) {
    readSizes();
    if (const auto cpg = os::findFile(os::companion(path, ".cpg")))
        encoding_ = TextEncoding::ofCpgText(readTextFile(*cpg));
    const unsigned char language = bytes_[dbf::kLanguageAt];
    if (encoding_.name.empty()) encoding_ = TextEncoding::ofLanguageDriver(language);
    // 57h declares an ANSI table, which is read as one that declares nothing is, not in the caller's assumption.
    constexpr unsigned char kAnsi = 0x57;
    if (encoding_.name.empty() && language != kAnsi) encoding_ = assumed;
    readFields();
}

void DbfFile::readSizes() {
    if (bytes_.size() <= dbf::kBlockSize) throw Error("The dBASE table has no header.");
    recordCount_ = loadLittle<std::uint32_t>(&bytes_[dbf::kRecordCountAt]);
    headerSize_ = loadLittle<std::uint16_t>(&bytes_[dbf::kHeaderSizeAt]);
    recordSize_ = loadLittle<std::uint16_t>(&bytes_[dbf::kRecordSizeAt]);
    if (headerSize_ <= dbf::kBlockSize || recordSize_ == 0) throw Error("The header of the dBASE table is damaged.");
    if (headerSize_ + recordCount_ * recordSize_ > bytes_.size()) throw Error("The dBASE table is cut short.");
}

void DbfFile::readFields() {
    TextCodec codec(encoding_);
    std::string_view rest(bytes_.data() + dbf::kBlockSize, headerSize_ - dbf::kBlockSize);
    std::size_t offset = 1;
    for (; rest.size() >= dbf::kBlockSize && rest.front() != dbf::kHeaderEnd; rest.remove_prefix(dbf::kBlockSize)) {
        const std::string_view name =
            codec.decode(trimmedRight(rest.substr(0, std::min(rest.find('\0'), dbf::kNameSize))));
        DbfField stored;
        stored.descriptor = rest.substr(0, dbf::kBlockSize);
        stored.letter = rest[dbf::kLetterAt];
        stored.offset = offset;
        stored.field =
            Field(QString::fromUtf8(name.data(), std::ssize(name)), FieldType::String,
                  static_cast<unsigned char>(rest[dbf::kWidthAt]), static_cast<unsigned char>(rest[dbf::kDecimalsAt]));
        offset += stored.field.width;
        if (name.empty() || offset > recordSize_) throw Error("The field list of the dBASE table is damaged.");
        stored.foreign = !isKnownKind(stored.letter, stored.field.width);
        stored.field.type = stored.foreign ? FieldType::String : typeOf(stored);
        stored.field.dbaseLetter = stored.letter;
        fields_.push_back(stored);
    }
    headerTail_ = rest.substr(std::min<std::size_t>(1, rest.size()));
}

FieldType DbfFile::typeOf(const DbfField& stored) const {
    switch (stored.letter) {
        case 'C': return FieldType::String;
        case 'L': return FieldType::Boolean;
        case 'D':
        case 'T': return FieldType::Date;
        case 'I': return FieldType::Number;
        case 'N': break;
        default: return FieldType::Float;
    }
    if (stored.field.decimals > 0) return FieldType::Float;
    if (stored.field.width <= std::numeric_limits<std::int64_t>::digits10) return FieldType::Number;
    for (std::size_t row = 0; row < recordCount_; ++row) {
        if (!decodeInteger(cell(row, stored), 'N') && decodeReal(cell(row, stored), 'N')) return FieldType::Float;
    }
    return FieldType::Number;
}

std::vector<Field> DbfFile::fields() const {
    std::vector<Field> result;
    result.reserve(fields_.size());
    for (const DbfField& stored : fields_) result.push_back(stored.field);
    return result;
}

/// Text that is UTF-8 as it stands is borrowed. Any other goes into the column's pool, which threads take turns at.
void DbfFile::decodeText(const DbfField& stored, std::span<const Row> records, Column& column, std::size_t first,
                         std::mutex& pool) const {
    TextCodec codec(encoding_);
    std::vector<std::pair<std::size_t, std::string>> converted;
    for (std::size_t row = first; row < first + records.size(); ++row) {
        const std::string_view bytes =
            stored.foreign ? std::string_view() : trimmedRight(cell(records[row - first], stored));
        if (bytes.empty())
            column.setNull(row);
        else if (const std::string_view utf8 = codec.decode(bytes); utf8.data() == bytes.data())
            column.borrowText(row, bytes);
        else
            converted.emplace_back(row, utf8);
    }
    const std::lock_guard lock(pool);
    for (const auto& [row, utf8] : converted) column.setText(row, utf8);
}

void DbfFile::decode(const DbfField& stored, std::span<const Row> records, Column& column, std::size_t first) const {
    const FieldType type = column.type();
    for (std::size_t row = first; row < first + records.size(); ++row) {
        const std::string_view bytes = cell(records[row - first], stored);
        if (type == FieldType::Float) {
            column.setReal(row, decodeReal(bytes, stored.letter).value_or(NAN));
            continue;
        }
        const auto number = type == FieldType::Number ? decodeWhole(bytes, stored.letter)
                            : type == FieldType::Date ? decodeJulianDay(bytes, stored.letter)
                                                      : decodeFlag(bytes);
        number ? column.setInteger(row, *number) : column.setNull(row);
    }
}

std::vector<Column> DbfFile::read(std::span<const int> fields, std::span<const Row> rows) const {
    constexpr std::size_t kRowsPerSlice = 4096;
    std::vector<Column> columns;
    for (const int field : fields) columns.push_back(Column::unset(fields_[field].field.type, rows.size(), content_));
    std::mutex pool;
    parallelFor(rows.size(), kRowsPerSlice, [&](std::size_t begin, std::size_t end) {
        const std::span records = rows.subspan(begin, end - begin);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (columns[i].type() == FieldType::String)
                decodeText(fields_[fields[i]], records, columns[i], begin, pool);
            else
                decode(fields_[fields[i]], records, columns[i], begin);
        }
    });
    return columns;
}

}  // namespace mappack
