#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "dbengine/area/area.h"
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

/// The selected table for a guarded command that starts without an error.
inline TDbfArea* beginCommand(std::string_view routine) {
    clearError();
    return requireArea(routine);
}

/// Records error 220, and returns true, when the table has memos and the memo hooks are empty.
inline bool lacksMemoService(const TDbfArea& area, const std::string& routine) {
    if (!area.MemoPresent || MemoHooks.MemoOpen) return false;
    SetError(errInvalidParameter, "Memo unit MEMO not linked into program. [" + routine + "]");
    return true;
}

/// How error texts name the table.
inline std::string quotedDatabase(const TDbfArea& area) { return "Database \"" + area.FileName + "\""; }

/// Holds the index semaphore through one of its two hooks, when an index is open.
class IndexLock {
public:
    explicit IndexLock(void (*hook)(bool), bool indexed = IndexActive()) : hook_(indexed ? hook : nullptr) {
        if (!hook_) return;
        exceptionsBefore_ = std::uncaught_exceptions();
        hook_(true);
    }
    /// Giving it back can fail; that is thrown unless another exception is already on its way.
    ~IndexLock() noexcept(false) {
        try {
            if (hook_) hook_(false);
        } catch (const EVarkelError&) {
            if (std::uncaught_exceptions() == exceptionsBefore_) throw;
        }
    }
    IndexLock(const IndexLock&) = delete;
    IndexLock& operator=(const IndexLock&) = delete;

private:
    void (*hook_)(bool);
    int exceptionsBefore_ = 0;
};

/// Keeps the relation from running while a command moves the cursor about.
class RelationPause : ScopedValue<RelationCallback> {
public:
    explicit RelationPause(TDbfArea& area) : ScopedValue(area.RelationProc, nullptr) {}
};

}  // namespace dbengine
