#include "mappack/formats/dbf_writer.h"

#include <QSet>
#include <charconv>

#include "mappack/formats/bytes.h"
#include "mappack/model/error.h"
#include "mappack/model/parallel.h"
#include "platform/os/file.h"

namespace mappack {

namespace {

constexpr int kWidestField = 254;
constexpr int kFloatWidth = 20;
constexpr int kFloatDecimals = 5;
constexpr int kMostDecimals = 30;
constexpr int kUsualWidth = 10;
constexpr std::size_t kLongestName = 10;
constexpr std::size_t kLargestSize = 0xFFFF;

using NumberText = std::array<char, kWidestField>;

/// A number that is too large for any field is written with an exponent.
std::string_view formatNumber(NumberText& text, const Column& column, Row row, int decimals) {
    char* const limit = text.data() + text.size();
    if (column.type() == FieldType::Float) {
        auto result = std::to_chars(text.data(), limit, column.real(row), std::chars_format::fixed, decimals);
        if (result.ec != std::errc()) result = std::to_chars(text.data(), limit, column.real(row));
        return {text.data(), result.ptr};
    }
    char* end = std::to_chars(text.data(), limit, column.integer(row)).ptr;
    if (decimals > 0) {
        *end++ = '.';
        end = std::fill_n(end, decimals, '0');
    }
    return {text.data(), end};
}

void encodeDate(char* to, std::int64_t julianDay) {
    int year = 0, month = 0, day = 0;
    QDate::fromJulianDay(julianDay).getDate(&year, &month, &day);
    if (year < 1 || year > 9999) throw Error(QString("A dBASE table cannot hold a date in the year %1.").arg(year));
    int digits = year * 10000 + month * 100 + day;
    for (int i = 7; i >= 0; --i, digits /= 10) to[i] = static_cast<char>('0' + digits % 10);
}

/// `to` is filled with blanks.
void encodeCell(char* to, const Field& field, const Column& column, Row row, TextCodec& codec) {
    if (column.isNull(row)) {
        if (field.type == FieldType::Boolean) *to = '?';
    } else if (field.type == FieldType::String) {
        std::ranges::copy(*codec.encode(column.text(row)), to);
    } else if (field.type == FieldType::Boolean) {
        *to = column.integer(row) ? 'T' : 'F';
    } else if (field.type == FieldType::Date) {
        encodeDate(to, column.integer(row));
    } else {
        NumberText text;
        const std::string_view digits = formatNumber(text, column, row, field.decimals);
        std::ranges::copy(digits, to + field.width - digits.size());
    }
}

/// The dBASE definition of a field that comes from no dBASE table here. A float keeps the width and decimals that it
/// has, and those that have none get enough decimals for most measures.
char defineAnew(Field& field) {
    const int width = field.width > 0 ? field.width : kUsualWidth;
    const auto define = [&](char letter, int newWidth, int decimals) {
        field.width = newWidth;
        field.decimals = decimals;
        return letter;
    };
    switch (field.type) {
        case FieldType::String: return define('C', width, 0);
        case FieldType::Number: return define('N', width, field.decimals);
        case FieldType::Float:
            if (field.width <= 0) return define('F', kFloatWidth, std::max(field.decimals, kFloatDecimals));
            return define(field.dbaseLetter == 'N' ? 'N' : 'F', field.width, field.decimals);
        case FieldType::Boolean: return define('L', 1, 0);
        default: return define('D', 8, 0);
    }
}

}  // namespace

DbfWriter::DbfWriter(const AttributeTable& table, std::span<const Row> rows, TextEncoding encoding,
                     const DbfFile* original)
    : table_(table), rows_(rows), encoding_(std::move(encoding)), original_(original) {
    if (!original) table.loadAll();
    for (int field = 0; field < std::ssize(table.fields()); ++field) outputs_.push_back(plan(field));
    if (!holdsAllText()) {
        encoding_ = TextEncoding::utf8();
        for (int field = 0; field < std::ssize(outputs_); ++field) outputs_[field] = plan(field);
    }
    chooseNames();
    parallelFor(outputs_.size(), 1, [&](std::size_t field, std::size_t) { fitWidth(outputs_[field]); });
    for (const Output& output : outputs_) recordSize_ += output.field.width;
    if (recordSize_ > kLargestSize || header().size() > kLargestSize)
        throw Error("The fields are too many or too wide for a dBASE table.");
}

DbfWriter::Output DbfWriter::plan(int field) const {
    Output output{table_.field(field)};
    if (const auto origin = table_.origin(field); origin && original_)
        output.stored = &original_->storedFields()[*origin];
    const DbfField* stored = output.stored;
    if (stored) {
        output.letter = stored->letter;
        const bool sameSize =
            output.field.width == stored->field.width && output.field.decimals == stored->field.decimals;
        if (stored->foreign && (table_.isEdited(field) || !sameSize))
            throw Error(QString("The memo or binary field \"%1\" cannot be changed.").arg(stored->field.name));
        const bool recoded = stored->letter == 'C' && encoding_ != original_->encoding();
        const bool rowsAdded = table_.rowCount() > original_->recordCount();
        if (stored->foreign || (sameSize && !recoded && !rowsAdded && !table_.isEdited(field))) return output;
    }
    const bool keepsKind = stored && (stored->letter == 'N' || stored->letter == 'F');
    if (!keepsKind) output.letter = defineAnew(output.field);
    output.field.decimals = std::clamp(output.field.decimals, 0, kMostDecimals);
    output.field.width =
        std::clamp(output.field.width, output.field.decimals + (output.field.decimals > 0 ? 2 : 1), kWidestField);
    output.values = &table_.column(field);
    return output;
}

bool DbfWriter::holdsAllText() const {
    if (encoding_ == TextEncoding::utf8()) return true;
    TextCodec codec(encoding_);
    return std::ranges::all_of(outputs_, [&](const Output& output) {
        const bool keepsName = output.stored && output.stored->field.name == output.field.name;
        if (!keepsName && !codec.encode(output.field.name.toStdString())) return false;
        return !output.values || output.field.type != FieldType::String ||
               std::ranges::all_of(rows_, [&](Row row) { return codec.encode(output.values->text(row)).has_value(); });
    });
}

/// Names that fit are settled first, so that a shortened one never takes theirs.
void DbfWriter::chooseNames() {
    TextCodec codec(encoding_);
    const auto fits = [&](const QString& name) {
        const std::string utf8 = name.toStdString();
        return codec.encode(utf8).value_or("").size() <= kLongestName;
    };
    QSet<QString> taken;
    std::vector<Output*> unsettled;
    for (Output& output : outputs_) {
        const QString& name = output.field.name;
        const bool asStored = output.stored && output.stored->field.name == name && encoding_ == original_->encoding();
        if (asStored || (fits(name) && !taken.contains(name.toUpper())))
            taken.insert(name.toUpper());
        else
            unsettled.push_back(&output);
    }
    for (Output* output : unsettled) {
        QString stem = output->field.name;
        QString suffix;
        for (int n = 1;; ++n) {
            while (!fits(stem + suffix)) stem.chop(stem.back().isLowSurrogate() ? 2 : 1);
            if (!taken.contains((stem + suffix).toUpper())) break;
            suffix = '_' + QString::number(n);
        }
        output->field.name = stem + suffix;
        taken.insert(output->field.name.toUpper());
    }
}

void DbfWriter::fitWidth(Output& output) const {
    if (!output.values || rows_.empty()) return;
    const Column& column = *output.values;
    std::size_t needed = 0;
    if (output.field.type == FieldType::String) {
        TextCodec codec(encoding_);
        for (const Row row : rows_) needed = std::max(needed, codec.encode(column.text(row))->size());
    } else if (output.field.isNumeric()) {
        const auto [lowest, highest] =
            output.field.type == FieldType::Float
                ? std::ranges::minmax(rows_, {}, [&](Row row) { return column.real(row); })
                : std::ranges::minmax(rows_, {}, [&](Row row) { return column.integer(row); });
        NumberText text;
        for (const Row row : {lowest, highest}) {
            const std::string_view digits = formatNumber(text, column, row, output.field.decimals);
            // Behind one with an exponent, another number may be as long as can be.
            needed = std::max(needed, digits.find('e') == digits.npos ? digits.size() : text.size());
        }
    }
    if (needed > kWidestField) {
        throw Error(QString("The field \"%1\" has a text of %2 bytes, and a shapefile holds at most %3.")
                        .arg(output.field.newName, QString::number(needed), QString::number(kWidestField)));
    }
    output.field.width = std::max(output.field.width, static_cast<int>(needed));
}

std::vector<Field> DbfWriter::writtenFields() const {
    std::vector<Field> fields;
    fields.reserve(outputs_.size());
    for (const Output& output : outputs_) fields.push_back(output.field);
    return fields;
}

std::string DbfWriter::header() const {
    constexpr char kDbase3 = 0x03;
    constexpr char kHasIndexFlag = 0x01;
    const bool sameEncoding = original_ && encoding_ == original_->encoding();
    std::string bytes =
        original_ ? std::string(original_->fixedHeader()) : kDbase3 + std::string(dbf::kBlockSize - 1, '\0');
    const QDate today = QDate::currentDate();
    bytes[1] = static_cast<char>(today.year() - 1900);
    bytes[2] = static_cast<char>(today.month());
    bytes[3] = static_cast<char>(today.day());
    // An index no longer matches the rewritten table.
    bytes[dbf::kFlagsAt] &= ~kHasIndexFlag;
    if (!sameEncoding) bytes[dbf::kLanguageAt] = 0;

    TextCodec codec(encoding_);
    std::uint32_t offset = 1;
    for (const Output& output : outputs_) {
        std::string descriptor =
            output.stored ? std::string(output.stored->descriptor) : std::string(dbf::kBlockSize, '\0');
        if (!output.stored || !sameEncoding || output.stored->field.name != output.field.name) {
            const std::string utf8 = output.field.name.toStdString();
            std::fill_n(descriptor.begin(), dbf::kNameSize, '\0');
            std::ranges::copy(*codec.encode(utf8), descriptor.begin());
        }
        descriptor[dbf::kLetterAt] = output.letter;
        descriptor[dbf::kWidthAt] = static_cast<char>(output.field.width);
        descriptor[dbf::kDecimalsAt] = static_cast<char>(output.field.decimals);
        if (original_ && original_->statesDisplacements()) storeLittle(&descriptor[dbf::kDisplacementAt], offset);
        offset += output.field.width;
        bytes += descriptor;
    }
    bytes += dbf::kHeaderEnd;
    if (original_) bytes += original_->headerTail();

    storeLittle(&bytes[dbf::kRecordCountAt], static_cast<std::uint32_t>(rows_.size()));
    storeLittle(&bytes[dbf::kHeaderSizeAt], static_cast<std::uint16_t>(bytes.size()));
    storeLittle(&bytes[dbf::kRecordSizeAt], static_cast<std::uint16_t>(recordSize_));
    return bytes;
}

void DbfWriter::encodeRecord(char* to, Row row, TextCodec& codec) const {
    for (const Output& output : outputs_) {
        if (output.values)
            encodeCell(to, output.field, *output.values, row, codec);
        else if (row < original_->recordCount())
            std::ranges::copy(original_->cell(row, *output.stored), to);
        else if (output.field.width == 4)  // a binary memo pointer, for which blanks would be a block number
            std::fill_n(to, output.field.width, '\0');
        to += output.field.width;
    }
}

void DbfWriter::write(const os::Path& path, std::span<const std::uint8_t> deleted) const {
    os::File file = os::File::create(path);
    const std::string head = header();
    file.writeAt(0, head);
    const std::size_t rowsPerSlice = 1 + (256 << 10) / recordSize_;
    parallelFor(rows_.size(), rowsPerSlice, [&](std::size_t begin, std::size_t end) {
        TextCodec codec(encoding_);
        std::string records((end - begin) * recordSize_, ' ');
        for (std::size_t i = begin; i < end; ++i) {
            char* record = &records[(i - begin) * recordSize_];
            if (deleted[rows_[i]]) *record = dbf::kDeletedMark;
            encodeRecord(record + 1, rows_[i], codec);
        }
        file.writeAt(head.size() + begin * recordSize_, records);
    });
    file.writeAt(head.size() + rows_.size() * recordSize_, {&dbf::kFileEnd, 1});
}

}  // namespace mappack
