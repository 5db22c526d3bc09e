#include "dbengine/area/navigation.h"

#include "dbengine/area/conditions.h"
#include "dbengine/area/cursor.h"
#include "dbengine/area/locks.h"
#include "dbengine/base/failure.h"

namespace dbengine {
namespace {

enum class Way { Backward = -1, Forward = 1 };

/// One command's walk through the table in its current order, under the index's read lock.
class Walk {
public:
    explicit Walk(TDbfArea& area)
        : area_(area), indexed_(IndexActive()), lock_(IndexHooks.IndexReadLock, indexed_), readAhead_(area) {}

    /// To the visible record that a walk in direction `way` begins with, or else past the end.
    void toFirstVisible(Way way) {
        RefreshRecCount();
        const bool forward = way == Way::Forward;
        std::int32_t recNo = forward ? 1 : area_.RecordCount;
        if (indexed_) recNo = forward ? IndexHooks.IndexFirst() : IndexHooks.IndexLast();
        bool found = area_.hasRecord(recNo) && fetch(area_, recNo);
        while (found && !failed() && !isVisible(area_)) found = step(way);
        if (!found && !failed()) {
            GoPastEnd();
            sync();
            SetBof();
            SetEof();
        }
        rememberKey();
    }

    void forward(std::int32_t count) {
        for (;;) {
            if (!step(Way::Forward)) return failed() ? void() : leaveAtEnd();
            if (isVisible(area_)) --count;
            if (!meetsWhile(area_)) return SetEof();
            if (count == 0 || failed()) return;
        }
    }

    void backward(std::int64_t count) {
        const bool bounded = IsWhileOn();
        std::int32_t lastGood = 0;
        for (;;) {
            if (bounded && area_.hasRecord(area_.CurRecNo) && isVisible(area_) && meetsWhile(area_)) {
                lastGood = area_.CurRecNo;
            }
            const bool moved = step(Way::Backward);
            if (failed()) return;
            if (moved && isVisible(area_)) --count;
            if (!meetsWhile(area_)) return leaveAtBeginning(lastGood);
            if (!moved) {
                toFirstVisible(Way::Forward);
                return SetBof();
            }
            if (count == 0) return;
        }
    }

    void rememberKey() const {
        if (indexed_ && !failed()) IndexHooks.IndexRememberKey();
    }

private:
    /// Reads the neighbour, visible or not. False when there is none, and after an error.
    bool step(Way way) {
        const std::int32_t from = area_.CurRecNo;
        if (way == Way::Forward && from >= area_.RecordCount) RefreshRecCount();
        std::int32_t to = from + static_cast<int>(way);
        // A tag can hold a record twice. The walk passes over the second entry rather than end there.
        while (indexed_) {
            to = way == Way::Forward ? IndexHooks.IndexNext() : IndexHooks.IndexPrior();
            if (to > area_.RecordCount) RefreshRecCount();
            if (to != from || failed() || (way == Way::Forward ? IndexHooks.IndexEof() : IndexHooks.IndexBof())) break;
        }
        return to != from && area_.hasRecord(to) && fetch(area_, to);
    }

    void sync() const {
        if (indexed_) IndexHooks.IndexSync();
    }

    void leaveAtEnd() {
        moveToEnd(area_);
        sync();
    }

    /// Back to the first record that met the WHILE condition; with none (0), to no record.
    void leaveAtBeginning(std::int32_t recNo) {
        if (recNo == 0) {
            area_.CurRecNo = area_.RecordCount + 1;
            blankRecord(area_);
        } else if (!fetch(area_, recNo)) {
            return;
        }
        sync();
        SetBof();
    }

    TDbfArea& area_;
    const bool indexed_;
    const IndexLock lock_;
    const ReadAhead readAhead_;
};

bool isEmpty(const TDbfArea& area) {
    if (area.RecordCount == 0) RefreshRecCount();
    return area.RecordCount == 0;
}

void goToFirstVisible(std::string_view routine, Way way) {
    TDbfArea* area = beginCommand(routine);
    if (!area || isEmpty(*area)) return;
    Walk(*area).toFirstVisible(way);
    DoRelation();
}

/// Moves to that end of the run of records that meet the WHILE condition.
void goToEndOfRun(std::string_view routine, Way way) {
    TDbfArea* area = beginCommand(routine);
    if (!area || isEmpty(*area)) return;
    if (!IsWhileOn()) return way == Way::Backward ? GoTop() : GoBottom();
    {
        const RelationPause pause(*area);
        while (!failed() && !(way == Way::Backward ? dBOF() : dEOF())) Skip(static_cast<int>(way));
        if (!failed()) Skip(way == Way::Backward ? 0 : -1);
    }
    DoRelation();
}

}  // namespace

void Go(std::int32_t n) {
    TDbfArea* area = requireArea("Go");
    if (!area) return;
    if (n > area->RecordCount) RefreshRecCount();
    if (!area->hasRecord(n)) {
        area->RecordCount == 0 ? moveToNothing(*area) : moveToEnd(*area);
        return SetError(errOutOfRange,
                        "Invalid record number = " + std::to_string(n) + " " + quotedDatabase(*area) + " [GO]");
    }
    {
        const bool indexed = IndexActive();
        const IndexLock lock(IndexHooks.IndexReadLock, indexed);
        if (!fetch(*area, n)) return;
        if (indexed) {
            IndexHooks.IndexSync();
            IndexHooks.IndexRememberKey();
        }
    }
    DoRelation();
}

bool GoValid(std::int32_t n) {
    const TDbfArea* area = requireArea("GoValid");
    if (area && n > area->RecordCount) RefreshRecCount();
    if (!area || !area->hasRecord(n)) return false;
    Go(n);
    return true;
}

void Dbf4RawGo(std::int32_t n) {
    TDbfArea* area = requireArea("Dbf4RawGo");
    if (!area) return;
    if (n > area->RecordCount) return moveToEnd(*area);
    if (!fetch(*area, n)) SetError(errorState.DbfError, TakeErrorDetail() + " [Dbf4RawGo]");
}

void RawGo(std::int32_t n) {
    Dbf4RawGo(n);
    DoRelation();
}

void GoPastEnd() {
    TDbfArea* area = requireArea("GoPastEnd");
    if (!area) return;
    moveToEnd(*area);
    area->AtBof = true;
}

void GoTop() { goToFirstVisible("GoTop", Way::Forward); }

void GoBottom() { goToFirstVisible("GoBottom", Way::Backward); }

void Skip(std::int32_t n) {
    TDbfArea* area = beginCommand("Skip");
    if (!area) return;
    if (n == 0) {
        if (area->AtEof || !area->hasRecord(area->CurRecNo)) {
            blankRecord(*area);
        } else if (!fetch(*area, area->CurRecNo)) {
            return;
        }
        return DoRelation();
    }
    if (area->AtEof && n > 0) return SetError(errOutOfRange, quotedDatabase(*area) + " is past EOF. [SKIP]");
    if (isEmpty(*area)) {
        area->AtBof = area->AtEof = true;
        return SetError(errOutOfRange, quotedDatabase(*area) + " is empty. [SKIP]");
    }
    if (n < 0 && dBOF()) return;

    area->AtBof = area->AtEof = false;
    {
        Walk walk(*area);
        n > 0 ? walk.forward(n) : walk.backward(-std::int64_t{n});
        walk.rememberKey();
    }
    DoRelation();
}

void SetToBegin() { goToEndOfRun("SetToBegin", Way::Backward); }

void SetToEnd() { goToEndOfRun("SetToEnd", Way::Forward); }

bool dBOF() {
    const TDbfArea* area = requireArea("dBOF");
    return !area || (IndexActive() ? IndexHooks.IndexBof() : area->AtBof);
}

bool dEOF() {
    TDbfArea* area = requireArea("dEOF");
    if (!area) return true;
    if (area->CurRecNo > area->RecordCount) area->AtEof = true;
    return IndexActive() ? IndexHooks.IndexEof() : area->AtEof;
}

void SetBof() {
    if (TDbfArea* area = requireArea("SetBof")) area->AtBof = true;
    if (IndexActive()) IndexHooks.IndexSetBof();
}

void SetEof() {
    if (TDbfArea* area = requireArea("SetEof")) area->AtEof = true;
    if (IndexActive()) IndexHooks.IndexSetEof();
}

bool MoveOffRecord() {
    TDbfArea* area = requireArea("MoveOffRecord");
    if (!area || (isVisible(*area) && meetsWhile(*area))) return false;
    Unlock();
    const std::int32_t left = area->CurRecNo;
    {
        const RelationPause pause(*area);
        if (!area->AtEof) Skip(1);
        if (!failed() && dEOF()) GoValid(left) ? Skip(-1) : GoBottom();
    }
    DoRelation();
    return true;
}

bool SetIgnoreDel(bool on) {
    TDbfArea* area = requireArea("SetIgnoreDel");
    if (!area) return false;
    const bool previous = std::exchange(area->SkipDeleted, on);
    Skip(0);
    return previous;
}

RelationCallback SetRelationCB(RelationCallback relation) {
    TDbfArea* area = requireArea("SetRelationCB");
    if (!area) return nullptr;
    RelationCallback previous = std::exchange(area->RelationProc, std::move(relation));
    DoRelation();
    return previous;
}

void DoRelation() {
    TDbfArea* area = currentArea();
    if (!area || !area->RelationProc) return;
    const std::int32_t recNo = area->CurRecNo;
    // The relation's own commands would clear the error of the move that led here.
    keepingError([&] {
        const RelationCallback relation = area->RelationProc;
        bool noIndexes = false;
        bool& found = IndexHooks.IndexFoundFlag ? *IndexHooks.IndexFoundFlag : noIndexes;
        const ScopedValue<bool> keepFound(found, bool{found});
        const RelationPause pause(*area);
        const AreaScope selected;
        relation();
    });
    if (!failed() && area->CurRecNo != recNo) errorState.DbfError = errCyclicalRelation;
    if (failed()) SetError(errorState.DbfError, area->FileName);
}

std::int32_t countVisible() {
    TDbfArea* area = requireArea("countVisible");
    if (!area) return 0;
    const RelationPause pause(*area);
    const IndexLock lock(IndexHooks.IndexReadLock);
    const ReadAhead readAhead(*area);
    std::int32_t count = 0;
    for (SetToBegin(); !failed() && !dEOF(); Skip(1)) ++count;
    return count;
}

}  // namespace dbengine
