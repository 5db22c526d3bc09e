#pragma once

#include <string>
#include <string_view>

#include "dbengine/area/area.h"
#include "dbengine/area/index_lock.h"
#include "dbengine/base/error.h"

// What the commands of this folder share. `area` is always the selected one.

namespace dbengine {

/// Reads a record into both buffers and makes it current. False after a recorded error.
inline bool fetch(TDbfArea& area, std::int32_t recNo) {
    if (!GetDbfRecord(area, recNo)) return false;
    DbfToUserRec(area, area.UserRec);
    return true;
}

/// The value of a condition of either kind on the current record; true when there is none.
inline bool holds(const TVkConditionMaker& callback, const std::shared_ptr<TCompiledExpr>& expression) {
    if (!callback && !expression) return true;
    const AreaScope selected;
    return callback ? callback(workAreas.CurArea) : ParserHooks.Evaluate(*expression);
}

inline bool isVisible(const TDbfArea& area) {
    return !(area.SkipDeleted && area.RecBuf.deleted()) && holds(area.FilterCB, area.FilterExpr);
}

inline bool meetsWhile(const TDbfArea& area) { return holds(area.WhileCB, area.WhileExpr); }

inline void blankRecord(TDbfArea& area) {
    area.RecBuf.clear();
    area.UserRec.clear();
}

inline void moveToEnd(TDbfArea& area) {
    area.CurRecNo = area.RecordCount + 1;
    area.AtEof = true;
    blankRecord(area);
}

/// The cursor of a table without records.
inline void moveToNothing(TDbfArea& area) {
    moveToEnd(area);
    area.CurRecNo = 0;
    area.AtBof = true;
}

/// Records error 220, and returns true, when the table has memos and the memo hooks are empty.
inline bool lacksMemoService(const TDbfArea& area, const std::string& routine) {
    if (!area.MemoPresent || MemoHooks.MemoOpen) return false;
    SetError(errInvalidParameter, "Memo unit MEMO not linked into program. [" + routine + "]");
    return true;
}

/// How error texts name the table.
inline std::string quotedDatabase(const TDbfArea& area) { return "Database \"" + area.FileName + "\""; }

/// Keeps the relation from running while a command moves the cursor about.
class RelationPause : ScopedValue<RelationCallback> {
public:
    explicit RelationPause(TDbfArea& area) : ScopedValue(area.RelationProc, nullptr) {}
};

}  // namespace dbengine
