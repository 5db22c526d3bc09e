#pragma once

#include "mappack/formats/text_encoding.h"
#include "mappack/model/attribute_table.h"
#include "mappack/model/raw_vector.h"
#include "platform/os/path.h"

namespace mappack {

/// The layout of a dBASE header.
namespace dbf {
constexpr std::size_t kBlockSize = 32;  ///< Of the header's fixed part, and of each field descriptor.
constexpr std::size_t kRecordCountAt = 4, kHeaderSizeAt = 8, kRecordSizeAt = 10, kFlagsAt = 28, kLanguageAt = 29;
constexpr std::size_t kNameSize = 11, kLetterAt = 11, kDisplacementAt = 12, kWidthAt = 16, kDecimalsAt = 17;
constexpr char kHeaderEnd = 0x0D, kFileEnd = 0x1A, kDeletedMark = '*';
}  // namespace dbf

/// A field as a dBASE table stores it.
struct DbfField {
    Field field;
    char letter = 'C';
    /// Within the record.
    std::size_t offset = 0;
    /// A memo or another kind that layers do not have; it reads as null text.
    bool foreign = false;
    std::string_view descriptor;
};

/// The bytes of a dBASE table, read at once so that nobody can change them under us, and decoded a column at a time.
class DbfFile : public ColumnSource {
public:
    /// The encoding is that of the ".cpg" beside it, else that of its header, else `assumed`; a header that says ANSI
    /// (57h) is read as UTF-8 where it is that and as code page 1252 where not. Throws.
    DbfFile(const os::Path& path, const TextEncoding& assumed);
    DbfFile(const DbfFile&) = delete;

    const std::vector<DbfField>& storedFields() const { return fields_; }
    std::vector<Field> fields() const;
    const TextEncoding& encoding() const { return encoding_; }
    std::size_t recordCount() const { return recordCount_; }

    std::string_view fixedHeader() const { return {bytes_.data(), dbf::kBlockSize}; }
    /// What stands between the end of the field list and the first record.
    std::string_view headerTail() const { return headerTail_; }
    /// Whether the descriptors hold each field's offset in the record, as those of FoxPro do.
    bool statesDisplacements() const { return !fields_.empty() && fields_[0].descriptor[dbf::kDisplacementAt] == 1; }
    bool isDeleted(std::size_t row) const { return *record(row) == dbf::kDeletedMark; }
    std::string_view cell(std::size_t row, const DbfField& stored) const {
        return {record(row) + stored.offset, static_cast<std::size_t>(stored.field.width)};
    }

    std::vector<Column> read(std::span<const int> fields, std::span<const Row> rows) const override;

private:
    const char* record(std::size_t row) const { return bytes_.data() + headerSize_ + row * recordSize_; }
    void readSizes();
    void readFields();
    FieldType typeOf(const DbfField& stored) const;
    // These two put `records` into the column's rows from `first` on.
    void decodeText(const DbfField& stored, std::span<const Row> records, Column& column, std::size_t first,
                    std::mutex& pool) const;
    void decode(const DbfField& stored, std::span<const Row> records, Column& column, std::size_t first) const;

    /// Text columns borrow from it.
    std::shared_ptr<const RawVector<char>> content_;
    std::string_view bytes_;
    TextEncoding encoding_;
    std::vector<DbfField> fields_;
    std::string_view headerTail_;
    std::size_t headerSize_ = 0;
    std::size_t recordSize_ = 0;
    std::size_t recordCount_ = 0;
};

}  // namespace mappack
