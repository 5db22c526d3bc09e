#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/strings.h"
#include "dbengine/dataset/blob_stream.h"
#include "dbengine/dataset/file_dataset.h"
#include "dbengine/dataset/memo_content.h"
#include "dbengine/memo/memo_text.h"
#include "platform/os/replace.h"

// The memo and BLOB methods.

namespace dbengine {

using namespace dataset;

namespace {

/// The letter by which `ValidateField` knows the field's type.
char kindOf(const TDTField& field) { return !field.isNumeric() ? field.type : field.decimals == 0 ? 'N' : 'R'; }

std::string expectedKind(char kind) {
    switch (kind) {
        case 'C': return "character";
        case 'D': return "date";
        case 'L': return "logical";
        case 'M': return "memo";
        case 'N': return "numeric, without decimals";
        default: return "numeric, with decimals";
    }
}

std::string actualKind(const TDTField& field) {
    switch (field.type) {
        case 'C': return "Character";
        case 'D': return "Date";
        case 'L': return "Logical";
        case 'M': return "Memo";
        default:
            return "Numeric, width: " + std::to_string(field.length) + " decimals: " + std::to_string(field.decimals);
    }
}

std::string inQuotes(std::string_view text) { return '"' + std::string(text) + '"'; }

BlobText settingOf(TBlobTextMode mode) {
    return mode == btGuess ? BlobText::Automatic : mode == btText ? BlobText::Text : BlobText::Binary;
}

}  // namespace

int TVkFileDataSet::ValidateField(std::string_view routine, std::string_view name, char expected) {
    const TDbfArea& area = CheckArea(routine);
    clearError();
    const int n = FieldProps().IndexOf(name);
    if (n != 0 && kindOf(FieldProps()[n]) == expected) return n;

    const std::string field = inQuotes(ansiToUtf8(name.substr(0, maxFieldNameLength)));
    const std::string caller(routine);
    SetError(errInvalidParameter, n == 0 ? "Field " + field + " not in " + inQuotes(area.FileName) + " [" + caller + "]"
                                         : inQuotes(caller + "()") + " expects field " + field + " to be of type:\r" +
                                               inQuotes(expectedKind(expected)) + "." + field +
                                               " actually is: " + inQuotes(actualKind(FieldProps()[n])));
    return 0;
}

std::int32_t TVkFileDataSet::MemoBlock(std::string_view routine, std::string_view name) {
    return MemoBlock(ValidateField(routine, name, 'M'));
}

std::int32_t TVkFileDataSet::MemoBlock(int n) const {
    TRecordBuffer* buffer = StateBuffer();
    return n != 0 && buffer ? FieldProps().RecordIn(buffer->data).memoBlock(n) : 0;
}

MemoFieldType TVkFileDataSet::GetMFieldType(std::string_view name) {
    const std::int32_t block = MemoBlock("GetMFieldType", name);
    return block > 0 ? mtMemo : block < 0 ? mtBlob : mtNone;
}

std::vector<std::string> TVkFileDataSet::GetMField(std::string_view name) {
    std::vector<std::string> lines;
    std::int32_t block = MemoBlock("GetMField", name);
    MemoStream memo;
    if (block == 0 || !AssignMemo(memo, block) || !memo.reset()) return lines;
    for (std::string line; memo.readLine(line);)
        lines.push_back(currentArea()->OemTranslate ? OemToAnsiStr(line) : line);
    return lines;
}

void TVkFileDataSet::SetMField(std::string_view name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    if (const int n = ValidateField("SetMField", name, 'M')) StoreMemo(n, [&] { return writeMemo(std::move(text)); });
}

std::int32_t TVkFileDataSet::GetBlobField(std::string_view name, std::span<char> buffer) {
    const std::int32_t block = MemoBlock("GetBlobField", name);
    return failed() ? 0 : ReadBlob(block, buffer);
}

std::int32_t TVkFileDataSet::GetBlobNext(std::span<char> buffer) { return InArea("GetBlobNext", ReadOpenBlob, buffer); }

void TVkFileDataSet::SetBlobField(std::string_view name, std::string_view bytes) {
    const int n = ValidateField("SetBlobField", name, 'M');
    if (n != 0) StoreMemo(n, [&] { return WriteBlobField(0, bytes, BlobText::Binary); });
}

std::int32_t TVkFileDataSet::BlobToFile(std::string_view fieldName, const std::string& fileName) {
    const std::int32_t block = MemoBlock("_CreateBlobDescriptor", fieldName);
    const std::string bytes = failed() ? "" : readBlob(block, settingOf(TextMode));
    const bool written =
        !failed() && recordingFailure(" [BlobToFile(" + ansiToUtf8(fieldName) + "," + fileName + ")]", [&] {
            const os::File notInUse = claimIfPresent(AllTrim(fileName));
            os::replaceFile(AllTrim(fileName), bytes);
        });
    return written ? static_cast<std::int32_t>(bytes.size()) : 0;
}

std::int32_t TVkFileDataSet::FileToBlob(const std::string& fileName, std::string_view fieldName) {
    const int n = ValidateField("_CreateBlobDescriptor", fieldName, 'M');
    std::string bytes;
    const bool read = n != 0 && recordingFailure(" [FileToBlob(" + fileName + "," + ansiToUtf8(fieldName) + ")]",
                                                 [&] { bytes = os::readFile(AllTrim(fileName)); });
    if (read) StoreMemo(n, [&] { return writeBlob(bytes); });
    return failed() ? 0 : static_cast<std::int32_t>(bytes.size());
}

std::unique_ptr<TBlobStream> TVkFileDataSet::CreateBlobStream(const TField& field, TBlobStreamMode mode) {
    if (!field.IsBlob()) return TVkCDataSet::CreateBlobStream(field, mode);
    return std::make_unique<TVkBlobStream>(*this, field, mode);
}

std::unique_ptr<TBlobStream> TVkFileDataSet::CreateBlobStreamByName(std::string_view name, TBlobStreamMode mode) {
    const int n = ValidateField("CreateBlobStreamByName", name, 'M');
    return n != 0 ? CreateBlobStream(*Fields()[static_cast<std::size_t>(n - 1)], mode) : nullptr;
}

}  // namespace dbengine
