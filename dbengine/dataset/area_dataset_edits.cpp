#include <algorithm>

#include "dbengine/area/edit.h"
#include "dbengine/area/navigation.h"
#include "dbengine/base/failure.h"
#include "dbengine/dataset/area_dataset.h"
#include "dbengine/dataset/fields.h"
#include "dbengine/dataset/memo_content.h"
#include "dbengine/memo/memo.h"

// The way of an edit from the active buffer into the table.

namespace dbengine {

using namespace dataset;

namespace {

/// Blocks that stay taken only waste room until the next pack, so a failure is nobody's error.
void freeMemo(std::int32_t block) {
    const ScopedValue<ErrorState> ownErrors(errorState, ErrorState{.AutoErrorCheck = false});
    DeleteBlob(block);
}

/// The memos of the stored record that the user record no longer refers to.
std::vector<std::int32_t> memosDropped(const TDbfArea& area) {
    std::vector<std::int32_t> blocks;
    for (int n = 1; area.MemoPresent && n <= area.NumFields(); ++n) {
        const std::int32_t block = area.RecBuf.field(n).isMemo() ? area.RecBuf.memoBlock(n) : 0;
        if (block != 0 && block != area.UserRec.memoBlock(n)) blocks.push_back(block);
    }
    return blocks;
}

}  // namespace

Value TVkDataSet::VkiGetFieldData(const TField& field, TRecordBuffer& buffer) const {
    return readValue(FieldProps().RecordIn(buffer.data), field.FieldNo());
}

void TVkDataSet::VkiSetFieldData(const TField& field, TRecordBuffer& buffer, const Value& value) {
    if (!field.IsBlob()) return writeValue(FieldProps().RecordIn(buffer.data), field.FieldNo(), value);
    CheckArea("VkiSetFieldData");
    clearError();
    const std::int32_t block = writeMemoOrBlob(toText(value));
    CheckError(errorState.DbfError);
    SetNewMemo(field.FieldNo(), block);
}

void TVkDataSet::BeginFieldWrite() {
    Edit();
    CheckArea("BeginFieldWrite");
    BufferToArea(ActiveBuffer());
}

void TVkDataSet::EndFieldWrite() {
    ActiveBuffer().data = FieldProps().UserRecord().view();
    FieldChanged(nullptr);
}

void TVkDataSet::VkiInitRecord(TRecordBuffer& buffer) { FieldProps().RecordIn(buffer.data).clear(); }

void TVkDataSet::Post() {
    if (Editing()) TVkPrimDataset::Post();
}

void TVkDataSet::InternalCancel() { FreeNewMemos(); }

int TVkDataSet::VkiAppendRecord(TRecordBuffer& buffer) {
    CheckArea("VkiAppendRecord");
    FieldProps().RecordIn(buffer.data).setDeleted(false);
    s_AppendWithLock();
    FCrack = Crack::None;
    return errorState.DbfError;
}

int TVkDataSet::VkiModifyRecord(TRecordBuffer&) {
    CheckArea("VkiModifyRecord");
    if (const int result = CrackResult()) return result;
    s_ReplaceWithLock();
    return errorState.DbfError;
}

int TVkDataSet::VkiDeleteRecord() {
    CheckArea("VkiDeleteRecord");
    if (const int result = CrackResult()) return result;
    return s_DeleteWithLock() ? errorState.DbfError : vkiSkipped;
}

void TVkDataSet::AppendUserRecord() {
    TDbfArea& area = CheckArea("AppendUserRecord");
    clearError();
    if (Editing()) BufferToArea(ActiveBuffer());
    for (int n = 1; area.MemoPresent && n <= area.NumFields() && !failed(); ++n) {
        const std::int32_t block = area.UserRec.field(n).isMemo() ? area.UserRec.memoBlock(n) : 0;
        const bool ofAnotherRecord = block != 0 && std::ranges::find(FNewMemos, block) == FNewMemos.end();
        if (ofAnotherRecord) area.UserRec.setMemoBlock(n, CopyMemo(FArea, block));
    }
    if (!failed()) WriteUserRecord(dbengine::Append);
}

void TVkDataSet::ReplaceRecord() {
    TDbfArea& area = CheckArea("ReplaceRecord");
    clearError();
    if (Editing()) ApplyEdit(area);
    if (failed()) return;
    // Others may still be showing the old memos of a shared table.
    const std::vector<std::int32_t> replaced = area.ExclusiveUse ? memosDropped(area) : std::vector<std::int32_t>();
    WriteUserRecord(dbengine::Replace);
    if (!failed()) std::ranges::for_each(replaced, freeMemo);
}

void TVkDataSet::WriteUserRecord(void (*write)()) {
    const Record record = FieldProps().UserRecord();
    // Even a write that fails may have got the record into the file, so its memos are never freed.
    for (int n = 1; !FNewMemos.empty() && n <= record.fieldCount(); ++n) {
        if (record.field(n).isMemo()) std::erase(FNewMemos, record.memoBlock(n));
    }
    write();
    if (!failed()) FreeNewMemos();
}

/// Makes the user record the stored one with the edited fields, so that what others changed meanwhile stays.
void TVkDataSet::ApplyEdit(TDbfArea& area) const {
    Skip(0);
    const Record edited = ActiveRecord();
    const Record unedited = FieldProps().RecordIn(ActiveBuffer().unedited);
    if (edited.deleted() != unedited.deleted()) area.UserRec.setDeleted(edited.deleted());
    for (int n = 1; n <= edited.fieldCount(); ++n) {
        if (edited.stored(n) != unedited.stored(n)) area.UserRec.setText(n, edited.stored(n));
    }
}

void TVkDataSet::SetNewMemo(int n, std::int32_t block) {
    if (block != 0) {
        FNewMemos.push_back(block);
        ActiveRecord().setMemoBlock(n, block);
    } else if (ActiveRecord().memoBlock(n) != 0) {
        ActiveRecord().setText(n, "");
    }
}

void TVkDataSet::StoreMemo(int n, const std::function<std::int32_t()>& write) {
    BeginFieldWrite();
    TField& field = *Fields()[static_cast<std::size_t>(n - 1)];
    CheckFieldWritable(field);
    clearError();
    const std::int32_t block = write();
    if (failed()) return;
    SetNewMemo(n, block);
    FieldChanged(&field);
}

void TVkDataSet::FreeNewMemos() {
    const std::vector<std::int32_t> unused = std::exchange(FNewMemos, {});
    // A pushed edit may still refer to them.
    if (PushedStateCount() > 0) return;
    const AreaScope selected(FArea);
    std::ranges::for_each(unused, freeMemo);
}

bool TVkDataSet::ActiveDeleted() const {
    TRecordBuffer* buffer = StateBuffer();
    return buffer && FieldProps().RecordIn(buffer->data).deleted();
}

void TVkDataSet::SetActiveDeleted(bool deleted) {
    if (deleted == ActiveDeleted() || IsEmpty()) return;
    deleted ? Delete() : RestoreRecord();
}

void TVkDataSet::RestoreRecord() {
    if (State() == dsInsert) return Cancel();
    CheckBrowseMode();
    if (!CanModify() || !ActiveDeleted()) return;
    DoBeforeRestore();
    UpdateCursorPos();
    CheckError(CrackResult());
    if (!s_RestoreWithLock()) return;
    CheckError(errorState.DbfError);
    Resync();
    DoAfterRestore();
}

void TVkDataSet::DoBeforeRestore() {
    if (BeforeRestore) BeforeRestore();
}

void TVkDataSet::DoAfterRestore() {
    if (AfterRestore) AfterRestore();
}

}  // namespace dbengine
