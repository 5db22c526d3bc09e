#include "dbengine/dataset/prim_dataset.h"

#include "dbengine/base/error.h"
#include "dbengine/base/host.h"

namespace dbengine {

using namespace dataset;

void TVkPrimDataset::CheckError(int result) {
    if (result == vkiOk) return;
    if (result == vkiNoFileName) RaiseVarkelError("The FileName property of the dataset not set");
    const bool ownCode = result >= vkiOpenFailed && result <= vkiEof;
    RaiseVarkelError("Dataset error: " + (ownCode ? std::to_string(result) : GetErrorText(result)));
}

void TVkPrimDataset::OpenCursor() {
    if (hostHooks.processMessages) hostHooks.processMessages();
    CheckError(VkiOpen());
    InternalOpen();
}

void TVkPrimDataset::InternalOpen() {
    FRecordSize = VkiGetRecordSize();
    FCanModify = VkiGetAccessMode() == 2;
    CreateFields(InternalInitFieldDefs());
    VkiSetToBegin();
}

void TVkPrimDataset::CloseCursor() {
    FCanModify = false;
    ClearPushPopList();
    VkiClose();
}

TGetResult TVkPrimDataset::GetRecord(TRecordBuffer& buffer, TGetMode mode, bool check) {
    const int result = mode == gmNext    ? VkiGetNextRecord(&buffer)
                       : mode == gmPrior ? VkiGetPriorRecord(&buffer)
                                         : VkiGetRecord(&buffer);
    if (result == vkiBof) return grBOF;
    if (result == vkiEof) return grEOF;
    if (result != vkiOk) {
        if (check) CheckError(result);
        return grError;
    }
    buffer.flag = bfCurrent;
    buffer.bookmark = VkiSetToBookmark();
    GetCalcFields(buffer);
    return grOK;
}

bool TVkPrimDataset::GetCurrentRecord(TRecordBuffer& buffer) {
    if (!GetBookmark()) return false;
    UpdateCursorPos();
    return VkiGetRecord(&buffer) == vkiOk;
}

std::int32_t TVkPrimDataset::RecNo() const {
    const TRecordBuffer* buffer = StateBuffer();
    return buffer ? buffer->recNo : 0;
}

void TVkPrimDataset::SetRecNo(std::int32_t recNo) {
    CheckBrowseMode();
    if (recNo == RecNo()) return;
    DoBeforeScroll();
    if (VkiSetRecNo(recNo) == vkiOk) ShowCursorRecord({.center = true});
}

std::int32_t TVkPrimDataset::RecordCount() {
    CheckActive();
    return VkiGetRecordCount();
}

void TVkPrimDataset::ShowCursorRecord(TResyncMode mode) {
    Resync(mode);
    DoAfterScroll();
}

bool TVkPrimDataset::BookmarkValid(TBookmark bookmark) {
    return Active() && bookmark && VkiGotoBookmark(*bookmark) == vkiOk && VkiGetRecord(nullptr) == vkiOk;
}

int TVkPrimDataset::CompareBookmarks(TBookmark a, TBookmark b) {
    if (a && b) return Active() ? VkiCompareBookmarks(*a, *b) : 0;
    return a ? -1 : b ? 1 : 0;
}

bool TVkPrimDataset::Locate(std::string_view keyFields, const std::vector<Value>& keyValues, TLocateOptions options) {
    CheckBrowseMode();
    DoBeforeScroll();
    const bool found = VkiLocate(keyFields, keyValues, options);
    if (found) ShowCursorRecord({.exact = true, .center = true});
    return found;
}

std::vector<Value> TVkPrimDataset::Lookup(std::string_view keyFields, const std::vector<Value>& keyValues,
                                          std::string_view resultFields) {
    return VkiLookup(keyFields, keyValues, resultFields);
}

bool TVkPrimDataset::FindRecord(bool restart, bool forward) {
    CheckBrowseMode();
    DoBeforeScroll();
    SetFound(false);
    UpdateCursorPos();
    if (restart) CheckError(forward ? VkiSetToBegin() : VkiSetToEnd());
    if ((forward ? VkiGetNextRecord(nullptr) : VkiGetPriorRecord(nullptr)) != vkiOk) return false;
    SetFound(true);
    ShowCursorRecord({.exact = true, .center = true});
    return true;
}

TRecordBuffer* TVkPrimDataset::StateBuffer() const {
    if (State() == dsCalcFields) return &CalcBuffer();
    return Active() && !NoRecords() ? &ActiveBuffer() : nullptr;
}

Value TVkPrimDataset::GetFieldData(const TField& field) const {
    TRecordBuffer* buffer = StateBuffer();
    if (!buffer) return {};
    if (!field.Calculated()) return VkiGetFieldData(field, *buffer);
    const std::size_t index = CalcIndex(field);
    return index < buffer->calculated.size() ? buffer->calculated[index] : Value();
}

void TVkPrimDataset::SetFieldData(TField& field, const Value& value) {
    CheckFieldWritable(field);
    if (field.Calculated()) {
        StateBuffer()->calculated[CalcIndex(field)] = value;
    } else {
        if (field.OnValidate) field.OnValidate(value);
        VkiSetFieldData(field, ActiveBuffer(), value);
    }
    if (State() != dsCalcFields) FieldChanged(&field);
}

void TVkPrimDataset::InternalInitRecord(TRecordBuffer& buffer) {
    buffer.data.assign(FRecordSize, '\0');
    VkiInitRecord(buffer);
}

void TVkPrimDataset::InternalEdit() {
    CheckError(VkiGetRecord(&ActiveBuffer()));
    ActiveBuffer().unedited = ActiveBuffer().data;
}

void TVkPrimDataset::InternalAddRecord(TRecordBuffer& buffer, bool append) {
    CheckError(append ? VkiAppendRecord(buffer) : VkiInsertRecord(buffer));
}

void TVkPrimDataset::InternalPost() {
    TRecordBuffer& buffer = ActiveBuffer();
    State() == dsEdit ? CheckError(VkiModifyRecord(buffer)) : InternalAddRecord(buffer, buffer.flag == bfEOF);
}

bool TVkPrimDataset::InternalDelete() {
    const int result = VkiDeleteRecord();
    if (result != vkiSkipped) CheckError(result);
    return result == vkiOk;
}

void TVkPrimDataset::ClearActiveBuffer() {
    if (StateBuffer()) InternalInitRecord(ActiveBuffer());
}

void TVkPrimDataset::PushState() {
    CheckActive();
    FPushPopList.push_back({Modified(), State(), IsEmpty() ? std::nullopt : std::optional(ActiveBuffer())});
    SetTempState(State());
}

void TVkPrimDataset::PopState() {
    if (FPushPopList.empty()) return;
    const PushedState pushed = std::move(FPushPopList.back());
    FPushPopList.pop_back();
    RestoreState(dsBrowse);
    const ControlsDisabledScope oneEvent(*this);
    if (!pushed.buffer) return;

    const bool inserting = pushed.state == dsInsert;
    VkiSetRecNo(pushed.buffer->bookmark.value_or(0));
    Resync();
    if (inserting) pushed.buffer->flag == bfEOF ? Append() : Insert();
    if (pushed.state == dsEdit && RecNo() == pushed.buffer->recNo) Edit();
    if (!Editing()) return;
    ActiveBuffer() = *pushed.buffer;
    SetModified(pushed.modified);
}

void TVkPrimDataset::ClearPushPopList() {
    for (; !FPushPopList.empty(); FPushPopList.pop_back()) RestoreState(State());
}

}  // namespace dbengine
