#include "dbengine/expression/field_access.h"

#include "dbengine/area/area.h"
#include "dbengine/base/strings.h"
#include "dbengine/expression/expression.h"
#include "dbengine/expression/julian.h"

namespace dbengine {
namespace {

constexpr int lastAliasedArea = 32;
constexpr std::size_t maxAliasLength = 10;

std::optional<FieldRef> fieldOf(const TDbfArea* area, int areaNumber, std::string_view name) {
    const int number = area && name.size() <= maxFieldNameLength ? findField(area->Fields, name) : 0;
    if (number == 0) return std::nullopt;
    const TDbfFieldDesc& field = area->RecBuf.field(number);
    return FieldRef{areaNumber, number, field.isNumeric() ? 'N' : field.type, field.length, field.decimals};
}

bool hasCurrentRecord(const TDbfArea* area) {
    return area && area->CurRecNo != 0 && !(expressionSettings.blankAtEof && area->AtEof);
}

void readBlank(const FieldRef& field, ExprValue& value) {
    value.number = field.type == 'D' ? blankJulian : 0;
    value.text.borrow({});
    if (field.type == 'C') value.text.append(static_cast<std::size_t>(field.length), ' ');
}

void readMemo(int areaNumber, std::int32_t block, ValueText& text) {
    text.borrow({});
    if (block == 0 || !MemoHooks.MemoAssignText) return;
    const AreaScope scope(areaNumber);
    for (const std::string& line : MemoHooks.MemoAssignText(block)) text.append(line);
    if (currentArea()->OemTranslate) oemToAnsi(text.characters());
}

}  // namespace

std::optional<FieldRef> findSelectedField(std::string_view name) { return fieldOf(currentArea(), 0, name); }

std::optional<FieldRef> findAliasedField(std::string_view alias, std::string_view name) {
    for (int number = 1; number <= lastAliasedArea; ++number) {
        const TDbfArea* area = areaAt(number);
        if (area && area->AliasName == alias.substr(0, maxAliasLength)) return fieldOf(area, number, name);
    }
    return std::nullopt;
}

void readField(const FieldRef& field, ExprValue& value) {
    const int areaNumber = field.area == 0 ? SelectedArea() : field.area;
    const TDbfArea* area = areaAt(areaNumber);
    if (!hasCurrentRecord(area) || field.number > area->NumFields()) return readBlank(field, value);

    const std::string_view stored = area->RecBuf.stored(field.number);
    switch (field.type) {
        case 'C': value.text.borrow(stored.substr(0, stored.find('\0'))); break;
        case 'N': value.number = parseNumber(stored); break;
        case 'L': value.number = parseLogical(stored); break;
        case 'D': value.number = julianOf(parseDate(stored)); break;
        default: readMemo(areaNumber, area->RecBuf.memoBlock(field.number), value.text);
    }
}

bool currentRecordDeleted() { return hasCurrentRecord(currentArea()) && currentArea()->RecBuf.deleted(); }

int currentRecordNumber() { return currentArea() ? currentArea()->CurRecNo : 0; }

}  // namespace dbengine
