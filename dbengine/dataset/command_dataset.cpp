#include "dbengine/dataset/command_dataset.h"

#include "dbengine/area/conditions.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/pack.h"
#include "dbengine/area/search.h"
#include "dbengine/dataset/fields.h"
#include "dbengine/dataset/finally.h"
#include "dbengine/expression/expression.h"
#include "dbengine/text/import.h"

namespace dbengine {

using namespace dataset;

TDbfArea& TVkCDataSet::BeginCommand(std::string_view routine) {
    TDbfArea& area = CheckArea(routine);
    clearError();
    UpdatePosition();
    return area;
}

void TVkCDataSet::UpdatePosition() {
    if (State() != dsInsert) UpdateCursorPos();
    if (Editing()) BufferToArea(ActiveBuffer());
}

void TVkCDataSet::ResyncOrLast() {
    if (failed()) return;
    OnRecord(CheckArea("ResyncOrLast")) ? ResyncAfterCommand() : Last();
}

void TVkCDataSet::ShowVisibleRecord() {
    if (!failed() && OnRecord(CheckArea("ShowVisibleRecord"))) MoveOffRecord();
    ResyncAfterCommand();
}

void TVkCDataSet::KeepingPosition(std::string_view routine, const std::function<void()>& command) {
    BeginCommand(routine);
    withFinally(command, [this] { UpdatePosition(); });
}

void TVkCDataSet::ReturningToRecord(std::string_view routine, const std::function<void()>& command) {
    BeginCommand(routine);
    const std::int32_t remembered = RecNo();
    withFinally(command, [&] {
        clearError();
        SafeGo(remembered);
        ShowVisibleRecord();
    });
}

void TVkCDataSet::SetAlwaysSyncBuffers(bool always) {
    FAlwaysSyncBuffers = always;
    if (always && Active()) UpdateCursorPos();
}

void TVkCDataSet::DoSyncBuffers() {
    if (FAlwaysSyncBuffers) TVkDataSet::DoSyncBuffers();
    if (FRelateCB) FRelateCB();
}

void TVkCDataSet::DoAfterScroll() {
    DoSyncBuffers();
    TVkDataSet::DoAfterScroll();
}

void TVkCDataSet::DoAfterCancel() {
    DoSyncBuffers();
    TVkDataSet::DoAfterCancel();
}

void TVkCDataSet::SetRelationTo(TVkRelateCallBack relation) {
    FRelateCB = std::move(relation);
    DoSyncBuffers();
}

void TVkCDataSet::Go(std::int32_t recNo) {
    CheckArea("Go");
    clearError();
    dbengine::Go(recNo);
    ResyncAfterCommand();
}

void TVkCDataSet::Skip(std::int32_t n) {
    if (n != 0) return void(MoveBy(n));
    BeginCommand("Skip");
    ResyncAfterCommand();
}

std::int32_t TVkCDataSet::GetFilteredRecCount() {
    std::int32_t count = 0;
    KeepingPosition("GetFilteredCount", [&] { count = countVisible(); });
    return count;
}

void TVkCDataSet::ClearRecord() {
    CheckArea("ClearRecord");
    BeginFieldWrite();
    dbengine::ClearRecord();
    EndFieldWrite();
}

void TVkCDataSet::AppendBlank() {
    CheckArea("AppendBlank");
    dbengine::ClearRecord();
    dbengine::Append();
    ShowVisibleRecord();
}

void TVkCDataSet::AppendRec() {
    BeginCommand("AppendRec");
    AppendUserRecord();
    ShowVisibleRecord();
}

void TVkCDataSet::ReplaceRec() {
    // A new record has none to replace, and the area may be on any.
    if (State() == dsInsert) return AppendRec();
    BeginCommand("ReplaceRec");
    ReplaceRecord();
    ShowVisibleRecord();
}

void TVkCDataSet::DeleteRec() {
    if (State() == dsInsert) return Cancel();
    BeginCommand("DeleteRec");
    dbengine::DeleteRec();
    ShowVisibleRecord();
}

void TVkCDataSet::RecallRec() {
    if (State() == dsInsert) return Cancel();
    BeginCommand("RecallRec");
    dbengine::RecallRec();
    ResyncAfterCommand();
}

bool TVkCDataSet::Pack() { return Rewrite("Pack", dbengine::Pack); }

bool TVkCDataSet::Zap() { return Rewrite("Zap", dbengine::Zap); }

/// Record and memo numbers may have changed even when `command` fails.
bool TVkCDataSet::Rewrite(std::string_view routine, bool (*command)()) {
    Cancel();
    BeginCommand(routine);
    bool done = false;
    withFinally([&] { done = command(); }, [&] { done || failed() ? First() : Refresh(); });
    return done;
}

void TVkCDataSet::AppendFrom(const std::string& fileName) {
    ReturningToRecord("AppendFrom", [&] { dbengine::AppendFrom(fileName); });
}

std::int32_t TVkCDataSet::AppendFromDelimited(const std::string& fileName) {
    std::int32_t count = 0;
    ReturningToRecord("AppendFromDelimited", [&] { count = AppendFromDelimitedFile(fileName, false); });
    return count;
}

void TVkCDataSet::CopyTo(const std::string& fileName, const CopyCondition& condition) {
    const TVkConditionMaker onRecord = OnAreaRecord([&](int) { return condition(); });
    const CopyCondition FCopyToWhile = [&] { return onRecord(CurrentArea()); };
    ReturningToRecord("CopyTo", [&] { dbengine::CopyTo(fileName, condition ? FCopyToWhile : nullptr); });
}

void TVkCDataSet::CopyStruTo(const std::string& fileName) {
    BeginCommand("CopyStruTo");
    dbengine::CopyStruTo(fileName);
}

void TVkCDataSet::LocateRec(std::string_view fieldSpec, const Value& value) {
    CheckArea("LocateRec");
    dbengine::Locate(fieldSpec, toFieldValue(value));
    ResyncOrLast();
}

void TVkCDataSet::Continue() {
    BeginCommand("Continue");
    dbengine::Continue();
    ResyncOrLast();
}

void TVkCDataSet::Search(std::string_view text, int& fieldNo, bool fromTop) {
    const TDbfArea& area = BeginCommand("Search");
    dbengine::Search(text, fieldNo, fromTop);
    if (OnRecord(area)) ResyncAfterCommand();
}

std::int32_t TVkCDataSet::Count(std::string_view fieldSpec, const Value& value) {
    BeginCommand("Count");
    return dbengine::Count(fieldSpec, toFieldValue(value));
}

double TVkCDataSet::Sum(std::string_view fieldSpec) {
    BeginCommand("Sum");
    return dbengine::Sum(fieldSpec);
}

std::string TVkCDataSet::Evaluate(const std::string& expression) {
    BeginCommand("Evaluate");
    const ScopedValue<bool> blankAtEof(expressionSettings.blankAtEof, true);
    return EvalStr(expression);
}

int TVkCDataSet::ValidLogicalExpr(const std::string& expression) {
    return InArea("ValidLogicalExpr", CheckLogicalExpr, expression);
}

TVkConditionMaker TVkCDataSet::OnAreaRecord(TVkConditionMaker condition) {
    if (!condition) return {};
    return [this, condition = std::move(condition)](int area) {
        const AreaScope selected;
        SyncBuffers();
        const ScopeExit restore([this] { SyncBuffersX(); });
        return condition(area);
    };
}

void TVkCDataSet::SetFilterTo(const std::string& expression) {
    BeginCommand("SetFilterTo");
    withFinally([&] { Set_Filter_To(expression); }, [&] { ShowFiltered(expression); });
}

void TVkCDataSet::SetFilterToCB(TVkConditionMaker condition) {
    BeginCommand("SetFilterToCB");
    Set_Filter_ToCB(OnAreaRecord(std::move(condition)));
    ShowFiltered({});
}

/// An expression that does not compile leaves no filter.
void TVkCDataSet::ShowFiltered(std::string filter) {
    const bool on = IsFilterOn();
    NoteFilter(on, on ? std::move(filter) : "");
    clearError();
    !IsEmpty() && FilterTrue() ? ResyncAfterCommand() : Last();
}

void TVkCDataSet::SetWhileTo(const std::string& expression) {
    BeginCommand("SetWhileTo");
    Set_While_To(expression);
    ShowWhileRun();
}

void TVkCDataSet::SetWhileToCB(TVkConditionMaker condition) {
    BeginCommand("SetWhileToCB");
    Set_While_ToCB(OnAreaRecord(std::move(condition)));
    ShowWhileRun();
}

void TVkCDataSet::ShowWhileRun() {
    if (!failed() && !WhileTrue()) SetToEnd();
    ResyncAfterCommand();
}

bool TVkCDataSet::IsFilterOn() { return InArea("IsFilterOn", dbengine::IsFilterOn); }

bool TVkCDataSet::IsWhileOn() { return InArea("IsWhileOn", dbengine::IsWhileOn); }

}  // namespace dbengine
