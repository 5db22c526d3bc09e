#include "dbengine/area/info.h"

#include <algorithm>

#include "dbengine/area/locks.h"
#include "dbengine/base/dates.h"
#include "dbengine/base/error.h"
#include "dbengine/base/strings.h"

namespace dbengine {
namespace {

/// Null, after an error in the name of `routine`, when there is no such field.
const TDbfFieldDesc* requireField(int n, const std::string& routine) {
    const TDbfArea* area = requireArea(routine);
    if (!area) return nullptr;
    if (n >= 1 && n <= area->NumFields()) return &area->UserRec.field(n);
    SetError(errInvalidParameter, "Invalid field number. [" + routine + "(" + std::to_string(n) + ")]");
    return nullptr;
}

std::string numberToShow(const Record& record, int n) {
    const TDbfFieldDesc& field = record.field(n);
    const Rounding rounding = field.decimals > 0 ? Rounding::Nearest : Rounding::TowardZero;
    std::string text = PadLeft(formatDecimal(record.stored(n), field.decimals, rounding), field.length);
    std::ranges::replace(text, '.', dateSettings.decimalSeparator);
    return text;
}

}  // namespace

std::string DbfName() { return currentArea() ? currentArea()->FileName : ""; }

std::string Alias() { return currentArea() ? currentArea()->AliasName : ""; }

std::string LUpdate() { return currentArea() ? DtosDate(currentArea()->LastUpdate) : ""; }

std::int32_t RecCount() {
    const TDbfArea* area = requireArea("RecCount");
    if (!area) return 0;
    RefreshRecCount();
    return area->RecordCount;
}

std::int32_t RecNo() {
    const TDbfArea* area = requireArea("RecNo");
    return area ? area->CurRecNo : 0;
}

int RecSize() {
    const TDbfArea* area = requireArea("RecSize");
    return area ? area->RecordLen : 0;
}

bool Deleted() {
    const TDbfArea* area = requireArea("Deleted");
    return area && area->UserRec.deleted();
}

int FieldCount() {
    const TDbfArea* area = requireArea("FieldCount");
    return area ? area->NumFields() : 0;
}

std::string Field(int n) {
    const TDbfFieldDesc* field = requireField(n, "Field");
    return field ? field->name : "";
}

int FieldNo(std::string_view name) {
    const TDbfArea* area = requireArea("FieldNo");
    return area ? findField(area->Fields, name) : 0;
}

char FieldType(int n) {
    const TDbfFieldDesc* field = requireField(n, "FieldType");
    return field ? field->type : ' ';
}

int FieldLen(int n) {
    const TDbfFieldDesc* field = requireField(n, "FieldLen");
    if (!field) return 0;
    return field->type == 'D' ? static_cast<int>(BlankDate().size()) : field->length;
}

int FieldDec(int n) {
    const TDbfFieldDesc* field = requireField(n, "FieldDec");
    return field ? field->decimals : 0;
}

char* FieldAddress(int n) {
    if (n == 0 && currentArea()) return currentArea()->UserRec.bytes().data();
    const TDbfFieldDesc* field = requireField(n, "FieldAddress");
    return field ? currentArea()->UserRec.bytes().data() + field->offset : nullptr;
}

std::string FieldToStr(int n) {
    const TDbfFieldDesc* field = requireField(n, "FieldToStr");
    if (!field) return {};
    const Record& record = currentArea()->UserRec;
    switch (field->type) {
        case 'C': return std::string(record.stored(n));
        case 'D': return record.dateText(n);
        case 'L': return record.logical(n) ? "Y" : "N";
        case 'M': return record.memoBlock(n) == 0 ? "none" : record.memoBlock(n) < 0 ? "BLOB" : "MEMO";
        default: return numberToShow(record, n);
    }
}

void RefreshUserRec() {
    if (TDbfArea* area = requireArea("RefreshUserRec")) DbfToUserRec(*area, area->UserRec);
}

void UserRecToBuf() {
    if (TDbfArea* area = requireArea("UserRecToBuf")) UserRecToDbf(*area, area->UserRec);
}

bool MdxFlag() {
    const TDbfArea* area = currentArea();
    return area && !IsDbase2(*area) && area->Prolog[mdxFlagOffset] != 0;
}

void SetMdxFlag(bool on) {
    TDbfArea* area = currentArea();
    if (!area || IsDbase2(*area) || MdxFlag() == on) return;
    area->Prolog[mdxFlagOffset] = on ? 1 : 0;
    area->mdxFlagChanged = true;
    if (area->ModifyState == ModifyKind::Clean) area->ModifyState = ModifyKind::Changed;
}

AreaIndex* MdxFile() { return currentArea() ? currentArea()->MdxFileVar.get() : nullptr; }

}  // namespace dbengine
