#pragma once

#include "mappack/formats/dbf_file.h"
#include "mappack/model/geometry_table.h"

namespace mappack {

/// Writes rows of an attribute table as a dBASE table whose fields are wide enough for every value.
class DbfWriter {
public:
    /// If `table` was read from `original`, its fields keep their kinds, and those that were not edited their bytes.
    /// UTF-8 takes the place of `encoding` if that cannot hold some text. Throws `Error` for what does not fit a dBASE
    /// table. The arguments must outlive the writer.
    DbfWriter(const AttributeTable& table, std::span<const Row> rows, TextEncoding encoding,
              const DbfFile* original = nullptr);

    const TextEncoding& encoding() const { return encoding_; }
    /// For each field of the table, the name that is written and the one to show.
    std::vector<Field> writtenFields() const;

    /// `deleted` is by row of the table.
    void write(const os::Path& path, std::span<const std::uint8_t> deleted) const;

private:
    struct Output {
        Field field;
        char letter = 'C';
        /// The field's descriptor in the original, if it is from there.
        const DbfField* stored = nullptr;
        /// Null when the original's bytes are copied.
        const Column* values = nullptr;
    };

    Output plan(int field) const;
    bool holdsAllText() const;
    void chooseNames();
    void fitWidth(Output& output) const;
    std::string header() const;
    void encodeRecord(char* to, Row row, TextCodec& codec) const;

    const AttributeTable& table_;
    std::span<const Row> rows_;
    TextEncoding encoding_;
    const DbfFile* original_;
    std::vector<Output> outputs_;
    std::size_t recordSize_ = 1;
};

}  // namespace mappack
