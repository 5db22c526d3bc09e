#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbengine/area/hooks.h"
#include "dbengine/base/error.h"
#include "dbengine/table/table.h"

namespace dbengine {

/// Defined by dbengine/memo and dbengine/index.
class MemoFile;
class AreaIndex;

/// A filter or WHILE condition in code; it is given the area's number.
using TVkConditionMaker = std::function<bool(int area)>;
using RelationCallback = std::function<void()>;

enum class LockKind { None, File, Append, Records };

/// One open table with its cursor, conditions and locks.
struct TDbfArea : TDbfTable {
    /// The copy of the current record that callers read and edit; `Append` and `Replace` write it. `RecBuf` stays as
    /// it was read.
    Record UserRec;
    /// The bytes of `UserRec`, unless the caller of `Use` supplied them.
    std::string ownUserRec;

    std::string AliasName;
    bool ExclusiveUse = false;
    /// The table is exclusive only because `ReopenDbf` made it so.
    bool ReopenedExclusive = false;

    bool SkipDeleted = false;
    TVkConditionMaker FilterCB;
    std::shared_ptr<TCompiledExpr> FilterExpr;
    TVkConditionMaker WhileCB;
    std::shared_ptr<TCompiledExpr> WhileExpr;
    RelationCallback RelationProc;

    LockKind LockState = LockKind::None;
    /// The locked records, oldest first.
    std::vector<std::int32_t> RecLockList;

    /// What the memo and the index code keep for this table; null while they have nothing open.
    std::shared_ptr<MemoFile> MemoInfo;
    std::shared_ptr<AreaIndex> MdxFileVar;

    /// Other users may have the table open, so changes need locks on the file.
    bool needsLocks() const;
};

/// `Select` hands out areas 1 to 33. Area 35 holds the second table of a copy.
constexpr int lastUserArea = 33;
constexpr int scratchArea = 35;

/// What `Locate` looks for.
struct LocateCriterion {
    /// 0: no search is in progress.
    int LocateField = 0;
    /// As it would be stored; in capitals unless `MatchCase`.
    std::string value;
    bool MatchCase = true;
    bool MatchExact = false;
    bool MatchContained = false;
};

struct WorkAreas {
    /// By area number; entry 0 is never used.
    std::array<std::unique_ptr<TDbfArea>, scratchArea + 1> DbfAreas;
    int CurArea = 1;
    /// The file mode of tables that are not opened EXCLUSIVE.
    int DefaultShareMode = modeSharedReadWrite;
    /// Tables opened from now on hold ANSI text; otherwise they are translated from and to OEM.
    bool ansiTables = false;
    bool UpdateIndexOnReplace = true;
    /// Off: no byte-range locks are placed.
    bool NetworkMode = true;
    /// The most record locks that an area may hold; 0 for no limit.
    std::size_t RecLockLimit = 0;
    LocateCriterion located;
};

inline WorkAreas workAreas;

inline bool TDbfArea::needsLocks() const { return workAreas.NetworkMode && !ExclusiveUse; }

/// The table open in area `n` (1 to 35), or in the selected area; null when there is none.
inline TDbfArea* areaAt(int n) { return workAreas.DbfAreas[static_cast<std::size_t>(n)].get(); }
inline TDbfArea* currentArea() { return areaAt(workAreas.CurArea); }

/// Records error 215 in the name of `routine`, and returns true, when the selected area is empty.
bool NoDbInUse(std::string_view routine);

/// The selected table; null, after `NoDbInUse`, when there is none. Commands that begin with it are called guarded:
/// without a table they return false, 0 or nothing.
inline TDbfArea* requireArea(std::string_view routine) {
    TDbfArea* area = currentArea();
    if (!area) NoDbInUse(routine);
    return area;
}

/// The selected table for a guarded command that starts without an error.
inline TDbfArea* beginCommand(std::string_view routine) {
    clearError();
    return requireArea(routine);
}

/// Selects area 1 to 33, or with 0 the first empty one. Anything else, or no empty area, is error 220.
void Select(int n);
inline int SelectedArea() { return workAreas.CurArea; }

/// Selects an area (any of the 35) for its lifetime, then the one that was selected before.
class AreaScope {
public:
    explicit AreaScope(int n = workAreas.CurArea) : previous_(workAreas.CurArea) { workAreas.CurArea = n; }
    ~AreaScope() { workAreas.CurArea = previous_; }
    AreaScope(const AreaScope&) = delete;
    AreaScope& operator=(const AreaScope&) = delete;

private:
    int previous_;
};

/// Starts the engine: closes every table, empties the three hook tables and puts the error state and all settings at
/// their start values, with the date format of the user's locale. `hostHooks` stay. `DoneWorkAreas` will run at exit.
void InitWorkAreas();
/// Closes all 35 areas. An `EVarkelError` ends it quietly.
void DoneWorkAreas();

}  // namespace dbengine
