#include "dbengine/area/search.h"

#include <algorithm>

#include "dbengine/area/conditions.h"
#include "dbengine/area/cursor.h"
#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/strings.h"

namespace dbengine {
namespace {

/// Offers each record from `first` on to `wanted`, past the cursor and its buffers. Returns the number of the first
/// that it takes; 0 for none and after an error.
template <class Wanted>
std::int32_t scan(TDbfArea& area, std::int32_t first, Wanted wanted) {
    RefreshRecCount();
    const ReadAhead readAhead(area);
    std::string bytes = Spaces(area.RecordLen);
    Record record(area.Fields, bytes);
    for (std::int32_t recNo = first; recNo <= area.RecordCount && !failed(); ++recNo) {
        const std::string_view stored = area.DbfFile.read(recNo);
        if (stored.empty()) break;
        record.assign(stored);
        TranslateRecords(Direction::FromFile, area.OemTranslate, area.DecryptProc, area.RecordLen, bytes);
        if (wanted(record, recNo)) return recNo;
    }
    return 0;
}

/// The field and the options of a field spec; the field is 0 after an error.
LocateCriterion parseSpec(const TDbfArea& area, std::string_view fieldSpec) {
    LocateCriterion criterion;
    std::string name = AllTrim(fieldSpec);
    criterion.MatchCase = !RemoveWord(" NOCASE", name);
    criterion.MatchExact = RemoveWord(" EXACT", name);
    criterion.MatchContained = RemoveWord(" CONTAINED", name);
    criterion.LocateField = findField(area.Fields, name);
    if (name.empty()) {
        criterion.LocateField = 0;
        SetError(errInvalidParameter, "No field name specified [Locate/Count/Sum]");
    } else if (criterion.LocateField == 0) {
        SetError(errInvalidParameter, "Unrecognized field name [Locate/Count/Sum(" + name + ")]");
    }
    return criterion;
}

std::string storedForm(TDbfFieldDesc field, const FieldValue& value) {
    if (field.type == 'C' || field.isMemo()) return typedText(value);
    field.offset = 0;
    std::string bytes = Spaces(field.length);
    Record({&field, 1}, bytes).setValue(1, value);
    return bytes;
}

LocateCriterion makeCriterion(const TDbfArea& area, std::string_view fieldSpec, const FieldValue& value) {
    LocateCriterion criterion = parseSpec(area, fieldSpec);
    if (criterion.LocateField == 0) return criterion;
    const TDbfFieldDesc& field = area.RecBuf.field(criterion.LocateField);
    criterion.value = storedForm(field, value);
    if (!criterion.MatchExact && (field.type == 'C' || field.isMemo())) criterion.value = RTrim(criterion.value);
    if (!criterion.MatchCase) criterion.value = UpperStr(criterion.value);
    return criterion;
}

bool contains(const LocateCriterion& criterion, std::string_view text) {
    if (criterion.MatchCase || criterion.value.empty()) return text.find(criterion.value) != std::string_view::npos;
    return PosNoCase(criterion.value, text) > 0;
}

bool memoMatches(const TDbfArea& area, const LocateCriterion& criterion, std::int32_t block) {
    if (!MemoHooks.MemoAssignText) {
        SetError(errInvalidParameter, "MEMO unit not linked in [Count/Sum/Continue]");
        return false;
    }
    return std::ranges::any_of(MemoHooks.MemoAssignText(block), [&](const std::string& line) {
        return contains(criterion, area.OemTranslate ? OemToAnsiStr(line) : line);
    });
}

bool matches(const TDbfArea& area, const LocateCriterion& criterion, const Record& record) {
    const int n = criterion.LocateField;
    if (record.field(n).isMemo()) return memoMatches(area, criterion, record.memoBlock(n));
    std::string_view text = record.stored(n);
    if (criterion.MatchContained) return contains(criterion, text);
    if (!criterion.MatchExact) text = text.substr(0, criterion.value.size());
    return criterion.MatchCase ? text == criterion.value : std::ranges::equal(text, criterion.value, {}, UpCaseChar);
}

void goBeyondLast(const TDbfArea& area) {
    GoBottom();
    if (!failed() && !area.AtEof) Skip(1);
}

void returnTo(const TDbfArea& area, std::int32_t recNo) {
    keepingError([&] {
        if (!GoValid(recNo)) goBeyondLast(area);
    });
}

void locateFrom(TDbfArea& area, std::int32_t first) {
    const std::int32_t found =
        scan(area, first, [&](const Record& record, std::int32_t) { return matches(area, workAreas.located, record); });
    if (found != 0) return Go(found);
    workAreas.located = {};
    if (!failed()) goBeyondLast(area);
}

/// Goes to a record unless it is hidden, or left out by the controlling tag.
bool goIfVisible(TDbfArea& area, std::int32_t recNo) {
    if (!fetch(area, recNo) || !isVisible(area)) return false;
    Go(recNo);
    return area.CurRecNo == recNo;
}

std::vector<LocateCriterion> makeCriteria(const TDbfArea& area, std::string_view fieldList,
                                          std::span<const FieldValue> values, const std::string& options) {
    std::vector<LocateCriterion> criteria;
    do {
        const std::size_t end = std::min(fieldList.find(';'), fieldList.size());
        const std::string spec = AllTrim(fieldList.substr(0, end));
        const FieldValue value = criteria.size() < values.size() ? values[criteria.size()] : FieldValue();
        LocateCriterion& criterion =
            criteria.emplace_back(makeCriterion(area, spec.substr(0, spec.find(' ')) + options, value));
        if (criterion.LocateField == 0) return {};
        const TDbfFieldDesc& field = area.RecBuf.field(criterion.LocateField);
        if (criterion.MatchExact && field.type == 'C') criterion.value = PadRight(criterion.value, field.length);
        fieldList.remove_prefix(std::min(end + 1, fieldList.size()));
    } while (!trim(fieldList).empty());
    return criteria;
}

double sumVisible(TDbfArea& area, int n) {
    const std::int32_t start = area.CurRecNo;
    const ReadAhead readAhead(area);
    double total = 0;
    for (IsWhileOn() ? Skip(0) : GoTop(); !failed() && !dEOF(); Skip(1)) total += area.RecBuf.number(n);
    keepingError([&] { GoValid(start); });
    return total;
}

/// The first field that holds `text`, among all (0) or one; 0 for none.
int fieldHolding(const Record& record, std::string_view text, int wanted) {
    for (int n = 1; n <= record.fieldCount(); ++n) {
        if ((wanted == 0 || n == wanted) && !record.field(n).isMemo() && PosNoCase(text, record.stored(n)) > 0)
            return n;
    }
    return 0;
}

}  // namespace

void Locate(std::string_view fieldSpec, const FieldValue& value) {
    TDbfArea* area = beginCommand("Locate");
    if (!area) return;
    workAreas.located = makeCriterion(*area, fieldSpec, value);
    if (!failed()) locateFrom(*area, 1);
}

void Continue() {
    TDbfArea* area = beginCommand("Continue");
    if (!area) return;
    if (workAreas.located.LocateField == 0 || workAreas.located.LocateField > area->NumFields()) {
        return SetError(errInvalidParameter, "Call to CONTINUE not preceeded by call to LOCATE. [Continue]");
    }
    locateFrom(*area, area->CurRecNo + 1);
}

std::int32_t Count(std::string_view fieldSpec, const FieldValue& value) {
    TDbfArea* area = beginCommand("Count");
    if (!area) return 0;
    const LocateCriterion criterion = makeCriterion(*area, fieldSpec, value);
    std::int32_t count = 0;
    scan(*area, 1, [&](const Record& record, std::int32_t) {
        if (matches(*area, criterion, record)) ++count;
        return false;
    });
    return count;
}

double Sum(std::string_view fieldSpec) {
    TDbfArea* area = beginCommand("Sum");
    const int n = area ? parseSpec(*area, fieldSpec).LocateField : 0;
    if (n == 0) return 0;
    if (!area->RecBuf.field(n).isNumeric()) {
        SetError(errInvalidParameter, "Cannot sum non-numeric data [SUM(" + std::string(fieldSpec) + ")]");
        return 0;
    }
    if (IsFilterOn() || IsWhileOn() || area->SkipDeleted) return sumVisible(*area, n);
    double total = 0;
    scan(*area, 1, [&](const Record& record, std::int32_t) {
        total += record.number(n);
        return false;
    });
    return total;
}

bool LocateFields(std::string_view fieldList, std::span<const FieldValue> values, bool caseInsensitive, bool exact,
                  bool keepOnSuccess) {
    TDbfArea* area = beginCommand("LocateFields");
    if (!area) return false;
    const std::vector<LocateCriterion> criteria =
        makeCriteria(*area, fieldList, values, IIFStr(caseInsensitive, " NOCASE", "") + IIFStr(exact, " EXACT", ""));
    if (criteria.empty()) return false;

    const std::int32_t start = area->CurRecNo;
    bool found = false;
    {
        const RelationPause pause(*area);
        found =
            0 != scan(*area, 1, [&](const Record& record, std::int32_t recNo) {
                const auto met = [&](const LocateCriterion& criterion) { return matches(*area, criterion, record); };
                return std::ranges::all_of(criteria, met) && goIfVisible(*area, recNo);
            });
        workAreas.located = found ? criteria.back() : LocateCriterion();
        if (!found || !keepOnSuccess) returnTo(*area, start);
    }
    DoRelation();
    return found;
}

void Search(std::string_view text, int& fieldNo, bool fromTop) {
    TDbfArea* area = beginCommand("Search");
    text = trimRight(text);
    if (!area || text.empty()) return;
    const int wanted = fieldNo <= area->NumFields() ? std::max(fieldNo, 0) : 0;
    const std::int32_t start = area->CurRecNo;
    const std::int32_t found = scan(*area, fromTop ? 1 : start + 1, [&](const Record& record, std::int32_t recNo) {
        fieldNo = fieldHolding(record, text, wanted);
        return fieldNo != 0 && goIfVisible(*area, recNo);
    });
    if (found != 0) return;
    fieldNo = 0;
    returnTo(*area, start);
}

}  // namespace dbengine
