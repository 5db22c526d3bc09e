#include "dbengine/dataset/blob_stream.h"

#include "dbengine/base/error.h"
#include "dbengine/base/host.h"
#include "dbengine/memo/blob.h"

namespace dbengine {

using namespace dataset;

template <class Call>
std::int32_t TVkBlobStream::Checked(std::string_view routine, Call call) {
    FDataSet.CheckArea(routine);
    clearError();
    const std::int32_t result = call();
    FDataSet.CheckError(errorState.DbfError);
    return result;
}

TVkBlobStream::TVkBlobStream(TVkFileDataSet& dataSet, const TField& field, TBlobStreamMode mode)
    : FDataSet(dataSet), FField(field), FMode(mode) {
    if (field.Calculated()) return;
    if (mode != bmRead) {
        dataSet.Edit();
        dataSet.CheckFieldWritable(field);
    }
    FBlock = Checked("CreateBlobStream", [&] {
        const bool oem = currentArea()->OemTranslate;
        return mode == bmRead ? NewBlob(oem, dataSet.MemoBlock(field.FieldNo()), BlobAccess::Read)
                              : NewBlob(oem, 0, BlobAccess::Write);
    });
    FOpen = true;
}

TVkBlobStream::~TVkBlobStream() {
    try {
        Close();
    } catch (const std::exception& error) {
        MessageBoxStr(error.what(), "", MessageStyle::Error);
    }
}

std::int32_t TVkBlobStream::Read(std::span<char> buffer) {
    return FOpen ? Checked("ReadBlobStream", [&] { return ReadBlobStream(buffer, BlobText::Automatic); }) : 0;
}

std::int32_t TVkBlobStream::Write(std::string_view bytes) {
    if (!FOpen) return 0;
    // A write that fails drops the descriptor, and nothing may reach the field then.
    FOpen = false;
    const std::int32_t count = Checked("WriteBlobStream", [&] { return WriteBlobStream(bytes, BlobText::Automatic); });
    FOpen = true;
    FModified |= count > 0;
    return count;
}

std::int32_t TVkBlobStream::Seek(std::int32_t offset, TSeekOrigin origin) {
    const BlobOrigin from = origin == soFromBeginning ? BlobOrigin::Start
                            : origin == soFromCurrent ? BlobOrigin::Current
                                                      : BlobOrigin::End;
    return FOpen ? Checked("SeekBlobStream", [&] { return SeekBlob(offset, from); }) : 0;
}

void TVkBlobStream::Close() {
    if (!std::exchange(FOpen, false)) return;
    Checked("DestroyBlobStream", DestroyBlobDescriptor);
    if (FModified || FMode == bmWrite) FDataSet.StoreMemo(FField.FieldNo(), [&] { return FModified ? FBlock : 0; });
}

}  // namespace dbengine
