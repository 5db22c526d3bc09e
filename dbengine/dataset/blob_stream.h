#pragma once

#include "dbengine/dataset/file_dataset.h"

namespace dbengine {

/// A memo field of the active record as a stream, on the one BLOB descriptor of the table's work area.
///
/// A stream that is not for reading starts empty, in new blocks. Closing it makes what was written the field's value in
/// a pending edit, so `bmWrite` with nothing written empties the field. A failure throws `EVarkelError`.
class TVkBlobStream final : public dataset::TBlobStream {
public:
    TVkBlobStream(TVkFileDataSet& dataSet, const dataset::TField& field, dataset::TBlobStreamMode mode);
    ~TVkBlobStream() override;
    TVkBlobStream(const TVkBlobStream&) = delete;
    TVkBlobStream& operator=(const TVkBlobStream&) = delete;

    std::int32_t Read(std::span<char> buffer) override;
    std::int32_t Write(std::string_view bytes) override;
    std::int32_t Seek(std::int32_t offset, dataset::TSeekOrigin origin) override;
    void Close() override;

private:
    /// Runs a call of the memo code on the table's area, and throws the error that it records.
    template <class Call>
    std::int32_t Checked(std::string_view routine, Call call);

    TVkFileDataSet& FDataSet;
    const dataset::TField& FField;
    dataset::TBlobStreamMode FMode;
    std::int32_t FBlock = 0;
    bool FOpen = false;
    bool FModified = false;
};

}  // namespace dbengine
