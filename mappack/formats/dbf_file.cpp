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

DbfFile::DbfFile(const os::Path& path, const TextEncoding& assumed) : bytes_(readWhole(path)) {
    readSizes();
    if (const auto cpg = os::findFile(os::companion(path, ".cpg")))
        encoding_ = TextEncoding::ofCpgText(readTextFile(*cpg));
    if (encoding_.name.empty()) encoding_ = TextEncoding::ofLanguageDriver(bytes_[dbf::kLanguageAt]);
    if (encoding_.name.empty()) encoding_ = assumed;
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
    for (const DbfField& stored : fields_) result.push_back(stored.field);
    return result;
}

Column DbfFile::decode(const DbfField& stored, std::size_t begin, std::size_t end) const {
    Column column(stored.field.type, end - begin);
    if (stored.foreign) return column;
    TextCodec codec(encoding_);
    for (std::size_t row = 0; row < column.size(); ++row) {
        const std::string_view bytes = cell(begin + row, stored);
        switch (column.type()) {
            case FieldType::String:
                if (const auto text = trimmedRight(bytes); !text.empty()) column.setText(row, codec.decode(text));
                break;
            case FieldType::Number:
                if (const auto number = decodeInteger(bytes, stored.letter))
                    column.setInteger(row, *number);
                else if (const auto real = decodeReal(bytes, stored.letter); real && std::abs(*real) < 0x1p63)
                    column.setInteger(row, std::llround(*real));
                break;
            case FieldType::Float:
                if (const auto number = decodeReal(bytes, stored.letter)) column.setReal(row, *number);
                break;
            case FieldType::Boolean:
                if (const auto flag = decodeFlag(bytes)) column.setInteger(row, *flag);
                break;
            case FieldType::Date:
                if (const auto day = decodeJulianDay(bytes, stored.letter)) column.setInteger(row, *day);
                break;
        }
    }
    return column;
}

std::vector<Column> DbfFile::read(std::span<const int> fields) const {
    constexpr std::size_t kRowsPerSlice = 4096;
    std::vector pieces(fields.size(), std::vector<Column>(sliceCount(recordCount_, kRowsPerSlice)));
    parallelFor(recordCount_, kRowsPerSlice, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            pieces[i][begin / kRowsPerSlice] = decode(fields_[fields[i]], begin, end);
    });
    std::vector<Column> columns(fields.size());
    parallelFor(fields.size(), recordCount_ > kRowsPerSlice ? 1 : fields.size(),
                [&](std::size_t begin, std::size_t end) {
                    for (std::size_t i = begin; i < end; ++i) {
                        columns[i] = Column::joined(fields_[fields[i]].field.type, pieces[i]);
                        pieces[i].clear();
                    }
                });
    return columns;
}

}  // namespace mappack
