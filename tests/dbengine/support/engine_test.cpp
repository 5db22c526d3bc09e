#include "tests/dbengine/support/engine_test.h"

#include "dbengine/area/edit.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/use.h"
#include "dbengine/base/dates.h"
#include "dbengine/base/host.h"
#include "dbengine/base/strings.h"
#include "dbengine/memo/blob.h"
#include "dbengine/memo/memo.h"
#include "dbengine/table/create.h"

namespace dbengine {

EngineTest::EngineTest() {
    InitWorkAreas();
    MemoInit();
    dateSettings = {.centuryPivot = 1956};
    SetAutoErrorCheck(false);
}

EngineTest::~EngineTest() {
    InitWorkAreas();
    hostHooks = {};
}

void EngineTest::patch(const std::string& name, std::uint64_t offset, std::string_view bytes) const {
    os::File::open(path(name), os::Access::ReadWrite).writeAt(offset, bytes);
}

void EngineTest::create(const std::string& name, const Fields& fields, const Rows& rows) const {
    CloseSelectedArea();
    if (!CreateDBF(path(name), fields)) throw EVarkelError(LastErrorText());
    open(SelectedArea(), name, true);
    AppendBatch batch(*currentArea());
    for (const Row& row : rows) appendRow(row);
    batch.finish();
    GoTop();
}

void EngineTest::open(int n, const std::string& name, bool exclusive) const {
    Select(n);
    if (!UseTable({path(name), exclusive, "AREA" + std::to_string(n)})) throw EVarkelError(LastErrorText());
}

void EngineTest::appendRow(const Row& row) {
    ClearRecord();
    for (int n = 1; const std::string& value : row) {
        const TDbfFieldDesc& field = user().field(n);
        if (!field.isMemo()) {
            user().setText(n, field.isNumeric() ? PadLeft(value, field.length) : value);
        } else if (!value.empty()) {
            user().setMemoBlock(n, AddMemo(value));
        }
        ++n;
    }
    if (!failed()) Append();
    if (failed()) throw EVarkelError(LastErrorText());
}

std::string EngineTest::memoAt(std::int32_t block) {
    OpenBlob(block, BlobAccess::Read, 0);
    std::string bytes(static_cast<std::size_t>(SeekBlob(0, BlobOrigin::End)), '\0');
    SeekBlob(0, BlobOrigin::Start);
    ReadBlobStream(bytes, BlobText::Binary);
    DestroyBlobDescriptor();
    return bytes;
}

Rows EngineTest::rows() {
    Rows rows;
    for (GoTop(); !failed() && !dEOF(); Skip(1)) {
        Row& row = rows.emplace_back();
        for (int n = 1; n <= user().fieldCount(); ++n) {
            row.push_back(user().field(n).isMemo() ? memoAt(user().memoBlock(n)) : AllTrim(user().stored(n)));
        }
    }
    return rows;
}

std::string EngineTest::takeError() const {
    std::string text = std::to_string(std::exchange(errorState.DbfError, 0)) + ": " + TakeErrorDetail();
    const std::string prefix = folder / "";
    for (std::size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
    return text;
}

}  // namespace dbengine
