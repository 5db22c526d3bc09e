#include "dbengine/area/conditions.h"

#include "dbengine/area/cursor.h"
#include "dbengine/area/navigation.h"
#include "dbengine/base/strings.h"

namespace dbengine {
namespace {

/// The selected table, when expressions can be compiled for it.
TDbfArea* requireParser(const std::string& routine) {
    TDbfArea* area = requireArea(routine);
    if (!area || ParserHooks.ParserLinked) return area;
    SetError(errInvalidParameter, "VKParser unit not linked in. [" + routine + "]");
    return nullptr;
}

std::shared_ptr<TCompiledExpr> compile(std::string_view expression) {
    return trimRight(expression).empty() ? nullptr : ParserHooks.Compile(RTrim(expression));
}

/// Makes the record current again on which a WHILE condition ended the last scan.
void clearWhile(TDbfArea& area) {
    area.WhileCB = nullptr;
    area.WhileExpr.reset();
    const bool onRecord = area.hasRecord(area.CurRecNo);
    if (onRecord && area.AtEof) Dbf4RawGo(area.CurRecNo);
    area.AtBof = area.RecordCount == 0;
    area.AtEof = !onRecord;
    if (!IndexActive()) return;
    const IndexLock lock(IndexHooks.IndexReadLock);
    IndexHooks.IndexSync();
}

}  // namespace

void Set_Filter_To(std::string_view expression) {
    TDbfArea* area = requireParser("Set_Filter_To");
    if (!area) return;
    Set_Filter_ToCB(nullptr);
    area->FilterExpr = compile(expression);
}

void Set_Filter_ToCB(TVkConditionMaker condition) {
    TDbfArea* area = requireArea("Set_Filter_ToCB");
    if (!area) return;
    area->FilterExpr.reset();
    area->FilterCB = std::move(condition);
}

void Set_While_To(std::string_view expression) {
    TDbfArea* area = requireParser("Set_While_To");
    if (!area) return;
    clearWhile(*area);
    area->WhileExpr = compile(expression);
}

void Set_While_ToCB(TVkConditionMaker condition) {
    TDbfArea* area = requireArea("Set_While_ToCB");
    if (!area) return;
    clearWhile(*area);
    area->WhileCB = std::move(condition);
}

bool IsFilterOn() {
    const TDbfArea* area = requireArea("IsFilterOn");
    return area && (area->FilterCB || area->FilterExpr);
}

bool IsWhileOn() {
    const TDbfArea* area = requireArea("IsWhileOn");
    return area && (area->WhileCB || area->WhileExpr);
}

bool FilterTrue() {
    const TDbfArea* area = requireArea("FilterTrue");
    return area && holds(area->FilterCB, area->FilterExpr);
}

bool WhileTrue() {
    const TDbfArea* area = requireArea("WhileTrue");
    return area && meetsWhile(*area);
}

bool RecordVisible() {
    const TDbfArea* area = requireArea("RecordVisible");
    return area && isVisible(*area);
}

}  // namespace dbengine
