#include <algorithm>
#include <iterator>

#include "dbengine/area/conditions.h"
#include "dbengine/area/info.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/search.h"
#include "dbengine/base/error.h"
#include "dbengine/dataset/area_dataset.h"
#include "dbengine/dataset/fields.h"

// The dataset's cursor, made of the work area's.

namespace dbengine {

using namespace dataset;

namespace {

std::vector<FieldValue> toFieldValues(const std::vector<Value>& values) {
    std::vector<FieldValue> converted;
    std::ranges::transform(values, std::back_inserter(converted), toFieldValue);
    return converted;
}

}  // namespace

bool TVkDataSet::OnRecord(const TDbfArea& area) { return !area.AtEof && area.hasRecord(area.CurRecNo); }

bool TVkDataSet::s_IsEmptyDbf() {
    const TDbfArea& area = CheckArea("s_IsEmptyDbf");
    return area.AtBof && area.AtEof;
}

std::int32_t TVkDataSet::VkiGetRecordCount() {
    CheckArea("VkiGetRecordCount");
    return RecCount();
}

// The ends of a WHILE condition's run are found from a record inside it.
void TVkDataSet::InternalFirst() {
    EnterWhileRun();
    TVkPrimDataset::InternalFirst();
}

void TVkDataSet::InternalLast() {
    EnterWhileRun();
    TVkPrimDataset::InternalLast();
}

void TVkDataSet::EnterWhileRun() {
    CheckArea("EnterWhileRun");
    if (IsWhileOn() && GetBookmark()) UpdateCursorPos();
}

int TVkDataSet::VkiSetToBegin() {
    CheckArea("VkiSetToBegin");
    FCrack = Crack::Bof;
    SetToBegin();
    return errorState.DbfError;
}

int TVkDataSet::VkiSetToEnd() {
    CheckArea("VkiSetToEnd");
    FCrack = Crack::Eof;
    SetToEnd();
    return errorState.DbfError;
}

int TVkDataSet::SafeGo(std::int32_t recNo) {
    const TDbfArea& area = CheckArea("SafeGo");
    FCrack = Crack::None;
    if (area.CurRecNo == recNo && OnRecord(area) && !area.AtBof) return vkiOk;
    clearError();
    return GoValid(recNo) ? errorState.DbfError : VkiSetToEnd();
}

std::int32_t TVkDataSet::VkiSetToBookmark() { return CheckArea("VkiSetToBookmark").CurRecNo; }

int TVkDataSet::VkiForceReread() {
    CheckArea("VkiForceReread");
    Skip(0);
    return errorState.DbfError;
}

int TVkDataSet::CrackResult() const {
    if (FCrack == Crack::Bof) return vkiBof;
    return FCrack == Crack::Eof || !OnRecord(*areaAt(FArea)) ? vkiEof : vkiOk;
}

int TVkDataSet::DeliverRecord(TRecordBuffer* buffer) {
    if (failed()) return errorState.DbfError;
    FCrack = Crack::None;
    if (buffer) AreaToBuffer(*buffer);
    return vkiOk;
}

int TVkDataSet::VkiGetRecord(TRecordBuffer* buffer) {
    CheckArea("VkiGetRecord");
    if (const int result = CrackResult()) return result;
    Skip(0);
    return DeliverRecord(buffer);
}

int TVkDataSet::VkiGetNextRecord(TRecordBuffer* buffer) {
    const TDbfArea& area = CheckArea("VkiGetNextRecord");
    if (FCrack == Crack::Eof || !OnRecord(area)) return vkiEof;
    const std::int32_t from = area.CurRecNo;
    Skip(FCrack == Crack::Bof ? 0 : 1);
    if (failed() || !area.AtEof) return DeliverRecord(buffer);
    GoValid(from);
    FCrack = Crack::Eof;
    return vkiEof;
}

int TVkDataSet::VkiGetPriorRecord(TRecordBuffer* buffer) {
    const TDbfArea& area = CheckArea("VkiGetPriorRecord");
    // A change can take the record out of the controlling tag, which leaves the area past the end.
    if (!OnRecord(area) && !s_IsEmptyDbf()) CheckError(VkiSetToEnd());
    if (FCrack == Crack::Bof || !OnRecord(area)) return vkiBof;
    const std::int32_t from = area.CurRecNo;
    const bool fromEnd = FCrack == Crack::Eof;
    Skip(fromEnd ? 0 : -1);
    if (failed() || fromEnd || (!area.AtBof && area.CurRecNo != from)) return DeliverRecord(buffer);
    FCrack = Crack::Bof;
    return vkiBof;
}

bool TVkDataSet::VkiLocate(std::string_view keyFields, const std::vector<Value>& keyValues, TLocateOptions options) {
    CheckArea("VkiLocate");
    const bool found =
        LocateFields(keyFields, toFieldValues(keyValues), options.caseInsensitive, !options.partialKey, true);
    if (found) FCrack = Crack::None;
    return found;
}

std::vector<Value> TVkDataSet::VkiLookup(std::string_view keyFields, const std::vector<Value>& keyValues,
                                         std::string_view resultFields) {
    CheckArea("VkiLookup");
    if (!LocateFields(keyFields, toFieldValues(keyValues), false, true, true)) return {};
    AreaToBuffer(TempBuffer());
    UpdateCursorPos();
    GetCalcFields(TempBuffer());
    return FieldValues(TempBuffer(), resultFields);
}

void TVkDataSet::AreaToBuffer(TRecordBuffer& buffer) const {
    buffer.data = FieldProps().UserRecord().view();
    buffer.recNo = areaAt(FArea)->CurRecNo;
}

void TVkDataSet::BufferToArea(const TRecordBuffer& buffer) const { FieldProps().UserRecord().assign(buffer.data); }

void TVkDataSet::SyncBuffers() {
    CheckArea("SyncBuffers");
    SaveActiveBuffer();
    AreaToBuffer(ActiveBuffer());
    GetCalcFields(ActiveBuffer());
    FShowsArea = true;
}

void TVkDataSet::SyncBuffersX() {
    RestoreActiveBuffer();
    FShowsArea = false;
}

void TVkDataSet::DoSyncBuffers() { State() == dsInsert ? BufferToArea(ActiveBuffer()) : UpdateCursorPos(); }

void TVkDataSet::ResyncAfterCommand() {
    if (failed()) return;
    const bool cancelled = Editing();
    DropEdit();
    CheckArea("ResyncAfterCommand");
    FCrack = Crack::None;
    Resync();
    if (cancelled) DoAfterCancel();
    DoAfterScroll();
}

void TVkDataSet::SetHideDeletedRecs(bool hide) {
    if (Active()) CheckBrowseMode();
    FHideDeletedRecs = hide;
    if (!Active()) return;
    UpdateCursorPos();
    CheckArea("HideDeletedRecs");
    SetIgnoreDel(hide);
    IsEmpty() ? SetToBegin() : void(MoveOffRecord());
    ResyncAfterCommand();
}

}  // namespace dbengine
